// Driving a chart's property sheet as a user would: steps run inside the sheet's own
// modal loop, one after another; input that a step posts to the sheet's queue passes the
// sheet's loop and key routing before the next step runs. The chart under edit is a
// child of a host window that counts the chart's change notices (WM_COMMAND code 1).
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cgraph.h"
#include "propsheet.h"

using SheetStep = std::function<void()>;

// How long a step waits for an event of the sheet's loop before the next step finds it
// missing: well past what a slow machine takes, and short of the 30 s after which a
// script that went wrong is ended.
constexpr int kSheetEventBoundMs = 15000;

// Runs the sheet modally with the steps; a sheet that the steps left open is
// cancelled. Answers the sheet's result.
INT_PTR RunSheet(CGraphPropertySheet& sheet, std::vector<SheetStep> steps);

// Runs what opens a sheet of its own (the chart's builder): the steps run in that sheet
// as in RunSheet, once it is up; a sheet left open is cancelled. Answers whether a sheet
// came up.
bool RunOpenedSheet(const std::function<void()>& open, std::vector<SheetStep> steps);
// The sheet that RunOpenedSheet found, for its steps.
CGraphPropertySheet& OpenedSheet();

// Called in a step: the next step runs once the sheet's loop has been idle for the
// time (its timers and paints have had their turn).
void SheetWait(int milliseconds);
// Called in a step: the next step runs once `happened` answers true (it is asked every few
// milliseconds while the sheet's loop runs), or after the bound, a fallback that finds
// the event missing; a loop that ends meanwhile runs no further step.
void SheetWaitUntil(std::function<bool()> happened, int boundMs = kSheetEventBoundMs);

// Keys as the user types them, posted to the window with the focus (Ctrl and Shift
// held as asked until the next key).
void PostKey(UINT key, bool ctrl = false, bool shift = false);
void PostChar(HWND window, char c, bool alt);
// A key pressed and released on the keyboard (through the system's input queue, as the
// user's own keys come), with Alt held as asked. Give the sheet a wait after it: the
// queue hands input over only once no posted message is waiting.
void InputKey(UINT key, bool alt = false);
// A left click at a point of the window's client area (down and up).
void PostClick(HWND window, int x, int y);

// The page window of the sheet's active page.
HWND ActivePage(CGraphPropertySheet& sheet);
bool SheetButtonEnabled(CGraphPropertySheet& sheet, int id);
std::string SheetButtonText(CGraphPropertySheet& sheet, int id);

// A host window with the chart as its child, counting the chart's change notices.
struct ChartHost {
    ChartHost(int width = 360, int height = 260);
    ~ChartHost();
    HWND window = nullptr;
    std::unique_ptr<CGraph> chart;
    // The notices that arrived (the waiting ones are taken first).
    int Notices();
    // WM_ENTERIDLE that reached the host window.
    static int& EnterIdles();
};

// Messages boxes of the chart shown while the fixture lives: their texts.
struct NotedBoxes {
    NotedBoxes();
    ~NotedBoxes();
    static std::vector<std::string>& Texts();
};
