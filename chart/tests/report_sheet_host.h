// A host of a report chart window for the report chart's sheet: a visible report chart
// window over a block (as the designer makes one for a chart item), whose notifications
// are answered from an expression context of the orders report's inputs and formulas,
// with one crosstab "Orders" of its own fields. Notification 15 stores the block as
// the item's.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "exvoral.h"
#include "graphdef.h"
#include "zorvath.h"

struct ReportSheetHost {
    // The chart's block carries the definition; a bound chart is fed with real data.
    explicit ReportSheetHost(const CGGraphDefinition& definition, bool bound = false, int16_t graphType = 3,
                             bool withContext = true);
    ~ReportSheetHost();
    ReportSheetHost(const ReportSheetHost&) = delete;
    ReportSheetHost& operator=(const ReportSheetHost&) = delete;

    CZorvathGraph& Window() const;
    CHVGraph& Chart() const;
    // The notifications since the last call.
    std::vector<uint16_t> TakeNotices();
    // The sheet opened at the page, the steps run in it (a sheet left open is cancelled).
    bool Open(int page, std::vector<std::function<void()>> steps);

    HEC context = nullptr;
    HWND parent = nullptr, window = nullptr;
    std::vector<uint16_t> notices;
    std::vector<uint8_t> stored;  // the item's block after notification 15
    CGGraphDefinition crosstab;   // what the engine answers for the crosstab "Orders"
};

// The page window of the sheet's active page, and its controls driven as a user does.
HWND ActiveReportPage();
void Select(HWND page, int list, int index);          // a list's selection, told to the page
void CheckOffered(HWND page, int list, int index, bool checked);
void DoubleClick(HWND page, int list, int index);
void Click(HWND page, int id);
void TypeInto(HWND page, int combo, const char* text);  // an edited combo or edit text
std::vector<std::string> ListTexts(HWND list);
int ListSelection(HWND list);
void PressSheet(int id);
