// Helpers of the engine tests: parvane.dll loaded once, engine windows made from
// its class, a small report model built straight into an engine window's context,
// a listener that records notices, a watcher that reads and closes message boxes,
// the texts of list and combo boxes, and a window that keeps a walk's visits.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "grectx.h"
#include "greproto.h"
#include "grerec.h"

// parvane.dll, loaded on first use and kept for the rest of the run.
HMODULE Parvane();

// An engine window of the library's class, destroyed with the object.
class EngineWindow {
public:
    explicit EngineWindow(const GreEngineCreateRecord* record = nullptr);
    ~EngineWindow();
    EngineWindow(const EngineWindow&) = delete;
    EngineWindow& operator=(const EngineWindow&) = delete;

    HWND hwnd() const { return window_; }
    GreEngineContext* ctx() const { return GreContextOf(window_); }
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageA(window_, message, wParam, lParam);
    }
    template <typename T>
    LRESULT send(UINT message, WPARAM wParam, T* record) const {
        return SendMessageA(window_, message, wParam, reinterpret_cast<LPARAM>(record));
    }
    void destroy();

private:
    HWND window_ = nullptr;
};

// Builds model records directly in a context, as the creating operations will.
class ModelBuilder {
public:
    explicit ModelBuilder(GreEngineContext* ctx) : ctx_(ctx) {}
    uint32_t report();
    uint32_t group(uint16_t type);
    uint32_t block(uint16_t row, uint16_t slot);
    uint32_t line(uint32_t block);
    uint32_t field(uint32_t line);
    uint32_t box(uint32_t block);
    uint32_t picture(uint32_t block);
    uint32_t graph(uint32_t block);
    uint32_t input(const char* name);
    uint32_t variable(const char* name);
    uint32_t total(const char* name);
    uint32_t crosstab(const char* name);

private:
    uint32_t item(uint32_t block, uint16_t kind);
    GreEngineContext* ctx_;
};

// One notice as a listener saw it.
struct Seen {
    uintptr_t user;
    uint32_t object, action, kind, parent, parentId, detail;
    bool operator==(const Seen&) const = default;
};

// Records every notice delivered to its callback; optional reaction per notice.
class NoticeLog {
public:
    static void CALLBACK Callback(uintptr_t user, HWND engine, uint32_t object, uint32_t action, uint32_t kind,
                                  uint32_t parent, uint32_t parentId, uint32_t detail);
    std::vector<Seen> seen;
    std::function<void(const Seen&)> react;
    HWND lastEngine = nullptr;
};
// The user value that makes NoticeLog::Callback reach the log.
inline uintptr_t UserOf(NoticeLog& log) { return reinterpret_cast<uintptr_t>(&log); }

// A message box seen while an action ran.
struct Box {
    std::string caption;
    std::string text;
};
// Runs the action; every message box that it shows is read and answered with the
// button given (IDOK by default).
std::vector<Box> WatchBoxes(const std::function<void()>& action, int answer = IDOK);

// The texts of a list box or a combo box, in order.
std::vector<std::string> BoxEntries(HWND box);

// A hidden window that keeps the visits a walk delivers to it as its message, and
// answers 1 to go on.
class VisitWindow {
public:
    explicit VisitWindow(UINT message);
    ~VisitWindow();
    VisitWindow(const VisitWindow&) = delete;
    VisitWindow& operator=(const VisitWindow&) = delete;

    HWND hwnd() const { return window_; }
    // The objects visited, in order.
    std::vector<uint32_t> objects() const;
    std::vector<GreEnumVisit> visits;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    UINT message_;
    HWND window_ = nullptr;
};
