// The sample host programs run as a user runs them, from the folder they are built in:
// several at once, each one's output (both streams) kept, each bounded in time.
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

struct SampleRun {
    SampleRun(std::string name, std::vector<std::string> arguments) : program(std::move(name)), args(std::move(arguments)) {}
    std::string program;            // its name, without ".exe"
    std::vector<std::string> args;  // each passed in quotes
    // After the run: whether it ended within the bound (else it was stopped), its exit
    // status and what it printed.
    bool ended = false;
    DWORD status = 0;
    std::string said;
};

// The folder of the test program, where the sample programs are built, with its closing
// separator.
std::string SampleProgramFolder();

// Starts every run at once, their outputs into files of the folder given, and waits for
// them all until the bound (from the start); a run that has not ended by then is stopped.
void RunSamples(std::vector<SampleRun>& runs, const std::string& outputFolder, DWORD boundMs);
