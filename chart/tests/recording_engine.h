// A charting engine that records every call the chart makes, in order, with the
// contents of the blocks handed over, and answers fixed values. While one exists the
// chart uses it in place of the engine's libraries.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "chartengine.h"

class RecordingEngine {
public:
    RecordingEngine();
    ~RecordingEngine();
    RecordingEngine(const RecordingEngine&) = delete;
    RecordingEngine& operator=(const RecordingEngine&) = delete;

    void Record(const char* name, std::vector<std::string> args);
    // The calls since the last Clear, one per line: "Name(arg, arg)".
    std::string Log() const;
    std::vector<std::string> Calls(const std::string& name) const;  // the argument texts of each call of the name
    void Clear() { calls_.clear(); }

    GswTable table = {};
    int openSession = 0;
    int libraryVersion = 4, serverVersion = 4;
    int nextPage = 0;
    double areaWidth = 4000, areaHeight = 3000;
    std::function<double(const char*)> textWidth = [](const char* text) { return 50.0 * std::string(text).size(); };

private:
    std::vector<std::pair<std::string, std::string>> calls_;
    const GswTable* previous_ = nullptr;
};

// Argument texts.
std::string argNumber(double v);
std::string argText(const char* t);
std::string argWindow(HWND w);
std::string argDoubles(const void* block, int count);
std::string argInts(const void* block, int count);
std::string argTexts(const void* block, int count);
