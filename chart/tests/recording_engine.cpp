/*
 * Turns engine calls into text and hands that text back to a test. Each arg function formats one
 * argument, Record joins the results into one string per call and appends it to calls_, and Log
 * and Calls read that list in call order without changing it. Text is built during the call, so a
 * block the caller changes later does not alter the log.
 */
#include "recording_engine.h"

#include <cstdio>

void RecordingEngine::Record(const char* name, std::vector<std::string> args) {
    std::string joined;
    for (size_t i = 0; i < args.size(); ++i) joined.append(i ? ", " : "").append(args[i]);
    calls_.emplace_back(name, joined);
}

std::string RecordingEngine::Log() const {
    std::string out;
    for (const auto& [name, args] : calls_) out.append(name).append("(").append(args).append(")\n");
    return out;
}

std::vector<std::string> RecordingEngine::Calls(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& [n, args] : calls_)
        if (n == name) out.push_back(args);
    return out;
}

std::string argNumber(double v) {
    char buffer[32];
    // %g keeps six significant digits, so 4000.0 becomes 4000 and 1234567 becomes 1.23457e+06.
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// Null gives the bare word null, so it differs from the empty text, which gives two quote marks.
std::string argText(const char* t) { return t ? std::string("\"").append(t).append("\"") : std::string("null"); }

std::string argWindow(HWND w) { return w ? "window" : "0"; }

std::string argDoubles(const void* block, int count) {
    if (!block) return "none";
    std::string out = "[";
    for (int i = 0; i < count; ++i) out.append(i ? " " : "").append(argNumber(static_cast<const double*>(block)[i]));
    return out.append("]");
}

std::string argInts(const void* block, int count) {
    if (!block) return "none";
    std::string out = "[";
    for (int i = 0; i < count; ++i) out.append(i ? " " : "").append(std::to_string(static_cast<const int32_t*>(block)[i]));
    return out.append("]");
}

std::string argTexts(const void* block, int count) {
    if (!block) return "none";
    std::string out = "[";
    for (int i = 0; i < count; ++i) out.append(i ? " " : "").append(argText(static_cast<const char* const*>(block)[i]));
    return out.append("]");
}
