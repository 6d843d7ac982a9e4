/*
 * Launches a batch of sample programs side by side and gathers their results in a second pass.
 * RunSamples sends each program's two streams into one file, keeps process handles and file names
 * in vectors indexed like the runs, then waits, reads the files back and deletes them. A run that
 * could not be started keeps a null handle, which the second pass skips.
 */
#include "sample_programs.h"

#include <gtest/gtest.h>

#include "file_fixture.h"

std::string SampleProgramFolder() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string bin = self;
    // Keeps the last backslash: C:\t\a.exe gives C:\t\, and a path with no backslash gives an
    // empty string, since npos + 1 wraps to 0.
    bin.resize(bin.find_last_of('\\') + 1);
    return bin;
}

void RunSamples(std::vector<SampleRun>& runs, const std::string& outputFolder, DWORD boundMs) {
    const std::string bin = SampleProgramFolder();
    std::vector<HANDLE> processes(runs.size(), nullptr);
    std::vector<std::string> outputs(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SampleRun& run = runs[i];
        const std::string exe = bin + run.program + ".exe";
        if (!Exists(exe)) {
            ADD_FAILURE() << exe << " is not built";
            continue;
        }
        // The index keeps two runs of the same program from sharing a file.
        outputs[i] = outputFolder + "\\" + run.program + "-" + std::to_string(i) + ".out";
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE said = CreateFileA(outputs[i].c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                  CREATE_ALWAYS, 0, nullptr);
        if (said == INVALID_HANDLE_VALUE) {
            ADD_FAILURE() << "no output file for " << run.program;
            continue;
        }
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = said;
        std::string line = "\"" + exe + "\"";
        for (const std::string& arg : run.args) line += " \"" + arg + "\"";
        PROCESS_INFORMATION process = {};
        const BOOL started = CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, bin.c_str(),
                                            &startup, &process);
        CloseHandle(said);
        if (!started) {
            ADD_FAILURE() << run.program << " did not start";
            continue;
        }
        CloseHandle(process.hThread);
        processes[i] = process.hProcess;
    }
    // One deadline serves the whole batch: with a bound of 5000 and 3000 spent on the first run,
    // the second gets at most 2000.
    const DWORD until = GetTickCount() + boundMs;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (!processes[i]) continue;
        const DWORD now = GetTickCount();
        runs[i].ended = WaitForSingleObject(processes[i], until > now ? until - now : 0) == WAIT_OBJECT_0;
        if (!runs[i].ended) {
            TerminateProcess(processes[i], 99);
            // Termination is asynchronous; without this wait the exit code could still read as
            // STILL_ACTIVE and the output file still be held open.
            WaitForSingleObject(processes[i], 10000);
        }
        GetExitCodeProcess(processes[i], &runs[i].status);
        CloseHandle(processes[i]);
        const Bytes said = ReadBytes(outputs[i]);
        runs[i].said.assign(said.begin(), said.end());
        DeleteFileA(outputs[i].c_str());
    }
}
