// A host form for the report control: an outline with the control's item (its
// "ReportProp" record and its design kept as "HVLData" in the document), a form window
// that places the control with creation data for run or design mode, and the host's
// handling of the control's messages: it logs +1 and +2 and answers +3 with its next
// row, written with HV_SetDataString.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bastrelhost.h"
#include "reportctl.h"

// A "ReportProp" record of version 101.
std::vector<uint8_t> PropRecord101(uint32_t options, uint32_t buttons = HV_BUTTON_MASK_ALL, const char* source = "",
                                   const char* file = "", int32_t form = 36, int32_t dataMode = 0);

// The orders of the host: the report's design (inputs Name and Amount, both strings, a
// break group on Name, one detail line) saved to memory.
std::vector<uint8_t> HostReportDesign();
// A report of the library's API saved to memory, as its bytes.
std::vector<uint8_t> SavedDesignOf(HGREREPORT report);

class CGREReport;

// That design with a change made on its report object, saved again.
std::vector<uint8_t> HostReportDesignWith(const std::function<void(CGREReport&)>& change);

class ControlHost {
public:
    // With a record (empty: none stored) and a design (empty: none kept).
    // The control of this program's own class, or of the class named (the library's
    // "cHalvern": its object then lives in the library).
    ControlHost(bool runMode, const std::vector<uint8_t>& record, const std::vector<uint8_t>& design,
                bool creationData = true, const char* className = nullptr);
    ~ControlHost();
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    CReportCtl* control() const { return CReportCtl::FromWindow(window); }
    // A further control of this program's class on the form, with an item of its own (its
    // messages are the control's own: no rows, no log).
    HWND AddControl(const char* itemName, int childId, bool runMode, const std::vector<uint8_t>& record,
                    const std::vector<uint8_t>& design, const RECT& at);
    // The stored record ("" when none).
    std::vector<uint8_t> storedRecord() const;

    HWND form = nullptr;
    HWND window = nullptr;
    HostOutline outline = 0;
    HostItem item = 0;
    std::vector<std::pair<std::string, std::string>> rows;
    size_t nextRow = 0;
    std::vector<UINT> messages;      // +1, +2 (with their codes) and +3 in order
    std::vector<WPARAM> eventCodes;  // the codes of +2

private:
    HWND placeControl(HostItem placed, int childId, bool runMode, const std::vector<uint8_t>& record,
                      const std::vector<uint8_t>& design, const RECT& at, bool creationData, const char* className);
    static LRESULT CALLBACK hostProc(HWND, UINT, WPARAM, LPARAM);
    WNDPROC controlProc_ = nullptr;
};

// Rows named Row001... with amounts, count of them.
std::vector<std::pair<std::string, std::string>> HostRowsOf(int count);

// A column of the host's data source: its name, its host type and its values as texts.
struct SourceColumn {
    const char* name;
    LONG type;
    std::vector<std::string> values;
};

// A data source "Orders" of these columns in the host's outline.
// The host's data source "Orders" with the columns given; its item (0 when it could not
// be made).
HostItem AddOrdersSource(const ControlHost& host, const std::vector<SourceColumn>& columns);

// A crosstab's row (WM_GRE_CROSSTAB_GET_ROW_TOTAL_LABEL) or column total label.
std::string CrosstabTotalLabel(CGREReport& report, uint32_t crosstab, UINT message);
