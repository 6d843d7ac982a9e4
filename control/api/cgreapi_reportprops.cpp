// The report's property, list and item-creation exports.
#include <cstring>

#include "cgreapi_calls.h"
#include "cgregroup.h"
#include "cgreinput.h"
#include "cgreline.h"

namespace {

// Shared path of the device, driver and port names. `get` is the CGREReport member that supplies
// the text, and TextToHost carries it into the caller's string; its answer is returned.
template <typename Get>
LONG printerName(HGREREPORT handle, HostString* name, Get get) {
    if (!name) return 0;
    return WithReport(handle, LONG{0}, [&](CGREReport& report) { return TextToHost(report, get, name); });
}

}  // namespace

extern "C" {

DWORD WINAPI CGRE_ReportAttachGroup(HGREREPORT handle, WORD groupType) {
    // Group types run from 0 to GRE_GROUP_PAGE; CGRE_ReportCreateGroup accepts the same range.
    if (groupType > GRE_GROUP_PAGE) return 0;
    return WithReport(handle, DWORD{0}, [&](CGREReport& report) -> DWORD { return report.GetGroup(groupType); });
}

// The item at an index is the engine's answer for that position (counted from 1): one
// message, not a list of every item made for each call.
DWORD WINAPI CGRE_ReportAttachInput(HGREREPORT handle, WORD index) {
    return WithReport(handle, DWORD{0}, [&](CGREReport& report) -> DWORD {
        // The host counts from 0 and the engine from 1, so index 0 asks for place 1. The index is
        // widened before the addition, so 65535 asks for 65536 and does not wrap to 0.
        return static_cast<DWORD>(report.SendEngineMessage(WM_GRE_INPUT_FROM_INDEX, WPARAM{index} + 1, 0));
    });
}

DWORD WINAPI CGRE_ReportAttachVariable(HGREREPORT handle, WORD index) {
    return WithReport(handle, DWORD{0}, [&](CGREReport& report) -> DWORD {
        // Same shift as for inputs: the host's index 4 is the engine's place 5.
        return static_cast<DWORD>(report.SendEngineMessage(WM_GRE_VARIABLE_FROM_INDEX, WPARAM{index} + 1, 0));
    });
}

HGEECONTEXT WINAPI CGRE_ReportAttachFormulas(HGREREPORT handle) {
    return WithReport(handle, HGEECONTEXT{0}, [](CGREReport& report) -> HGEECONTEXT {
        // GetFormulas is asked only when the report has a handle; otherwise the host receives 0,
        // the same as for a failed lookup.
        return report.GetHandle() ? FromHandle(report.GetFormulas()) : 0;
    });
}

DWORD WINAPI CGRE_ReportCreateInput(HGREREPORT handle, LPCSTR name, WORD dataType, LONG position) {
    // All arguments are tested before the report is reached. For the position, -1 and anything
    // from 0 up are let through.
    if (!name || !IsItemDataType(dataType) || position < -1) return 0;
    return WithReport(handle, DWORD{0}, [&](CGREReport& report) -> DWORD {
        uint32_t before = 0;
        // With -1 this step is skipped and `before` stays 0, which tells Create that no reference
        // input was given.
        if (position >= 0) {
            // The engine's input at that place (from 1), without a list of them all.
            before = static_cast<uint32_t>(report.SendEngineMessage(WM_GRE_INPUT_FROM_INDEX, WPARAM(position) + 1, 0));
            // No input at that place means the call fails and nothing is created; carrying on with
            // 0 would be taken for -1.
            if (!before) return 0;
        }
        return CreateItem<CGREInput>(report, [&](CGREInput& input) {
            // CreateItem expects a handle, or 0 for failure, from the callback. Create only
            // reports success here, so the handle is read from the wrapper afterwards. For groups
            // the result of Create is passed on directly.
            return input.Create(name, dataType, before) ? input.GetHandle() : 0;
        });
    });
}

DWORD WINAPI CGRE_ReportCreateGroup(HGREREPORT handle, WORD groupType, DWORD breakInput) {
    if (groupType > GRE_GROUP_PAGE) return 0;
    return WithReport(handle, DWORD{0}, [&](CGREReport& report) -> DWORD {
        // A break input must be an input of this report.
        if (breakInput && CGREInput(&report, breakInput).GetKind() != GRE_KIND_INPUT) return 0;
        // A break input of 0 skips the kind test above and reaches Create as 0, so a group can be
        // asked for without one.
        return CreateItem<CGREGroup>(report, [&](CGREGroup& group) { return group.Create(groupType, breakInput); });
    });
}

DWORD WINAPI CGRE_ReportCreateVariable(HGREREPORT handle, LPCSTR name, WORD dataType) {
    if (!name || !IsItemDataType(dataType)) return 0;
    return WithReport(handle, DWORD{0}, [&](CGREReport& report) -> DWORD {
        return CreateItem<CGREVariable>(report, [&](CGREVariable& variable) {
            // As with inputs, success is turned into the new handle, and failure into 0.
            return variable.Create(name, dataType) ? variable.GetHandle() : 0;
        });
    });
}

WORD WINAPI CGRE_ReportGetInputCount(HGREREPORT handle) {
    // The engine keeps the count: a host's loop over the inputs asks it at every turn.
    return WithReport(handle, WORD{0}, [](CGREReport& report) -> WORD {
        // The mask keeps the low word of the engine's answer, which is the part that fits the WORD
        // result.
        return static_cast<WORD>(report.SendEngineMessage(WM_GRE_GET_INPUT_COUNT, 0, 0) & 0xFFFF);
    });
}

WORD WINAPI CGRE_ReportGetVariableCount(HGREREPORT handle) {
    // The engine answers a variable by its place at once, and has no count of them to
    // ask: the count is the last place that answers, found by halving rather than by a
    // list of every variable at each call.
    return WithReport(handle, WORD{0}, [](CGREReport& report) -> WORD {
        // Asks for one place, counted from 1, and tells whether a variable is there. Each use
        // costs one engine message, so the search below tries to use few of them.
        const auto at = [&](uint32_t index) { return report.SendEngineMessage(WM_GRE_VARIABLE_FROM_INDEX, index, 0) != 0; };
        // Throughout the search `found` is the highest place known to answer, or 0 if none has,
        // and `missing` ends up as a place that does not. This relies on the variables filling
        // places 1 to n without gaps.
        uint32_t found = 0, missing = 1;
        // Doubles the place until one gives no answer. With 5 variables, places 1, 2 and 4 answer
        // and 8 does not, which leaves found 4 and missing 8. With none, place 1 already fails and
        // found stays 0. The limit ends the loop even if each place answers, and keeps the
        // doubling within 32 bits.
        for (; missing < (1u << 30) && at(missing); missing *= 2) found = missing;
        // Narrows the gap until the two places are neighbours. From 4 and 8, place 6 is missing
        // and place 5 answers, so it stops at found 5 and missing 6: six messages in all for 5
        // variables.
        while (missing - found > 1) {
            // A gap of at least 2 puts the middle strictly between both ends, so each turn shrinks
            // the gap and the loop must end.
            const uint32_t middle = found + (missing - found) / 2;
            (at(middle) ? found : missing) = middle;
        }
        return static_cast<WORD>(found);
    });
}

WORD WINAPI CGRE_ReportGetColumns(HGREREPORT handle) {
    return WithReport(handle, WORD{0}, [](CGREReport& report) -> WORD { return static_cast<WORD>(report.GetColumns()); });
}

WORD WINAPI CGRE_ReportGetColumnsGutter(HGREREPORT handle) {
    return WithReport(handle, WORD{0},
                      [](CGREReport& report) -> WORD { return static_cast<WORD>(report.GetColumnsGutter()); });
}

WORD WINAPI CGRE_ReportGetColumnWidth(HGREREPORT handle) {
    // Columns and gutter have setters below; the column width is only read.
    return WithReport(handle, WORD{0},
                      [](CGREReport& report) -> WORD { return static_cast<WORD>(report.GetColumnWidth()); });
}

LONG WINAPI CGRE_ReportSetColumns(HGREREPORT handle, WORD columns) {
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG { return report.SetColumns(columns); });
}

LONG WINAPI CGRE_ReportSetColumnsGutter(HGREREPORT handle, WORD gutter) {
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG { return report.SetColumnsGutter(gutter); });
}

LONG WINAPI CGRE_ReportGetDataHeaderLength(HGREREPORT handle) {
    return WithReport(handle, LONG{0}, [](CGREReport& report) -> LONG { return report.GetDataHeaderLength(); });
}

WORD WINAPI CGRE_ReportGetDataHeaderType(HGREREPORT handle) {
    return WithReport(handle, WORD{0},
                      [](CGREReport& report) -> WORD { return static_cast<WORD>(report.GetDataHeaderType()); });
}

LONG WINAPI CGRE_ReportGetDataHeaderValue(HGREREPORT handle, LONG size, void* buffer) {
    // A size of 0 is let through, but the buffer must not be null even then.
    // CGRE_ReportGetDataHeaderLength gives a host the length to allocate for.
    if (size < 0 || !buffer) return 0;
    return WithReport(handle, LONG{0},
                      [&](CGREReport& report) -> LONG { return report.GetDataHeaderValue(size, buffer); });
}

LONG WINAPI CGRE_ReportSetDataHeader(HGREREPORT handle, WORD type, LONG length, const void* data) {
    // Null data is refused even with length 0, so a host that passes an empty header still needs a
    // valid pointer.
    if (length < 0 || !data) return 0;
    return WithReport(handle, LONG{0},
                      [&](CGREReport& report) -> LONG { return report.SetDataHeader(type, length, data); });
}

WORD WINAPI CGRE_ReportGetDefaultAdjust(HGREREPORT handle) {
    return WithReport(handle, WORD{0},
                      [](CGREReport& report) -> WORD { return static_cast<WORD>(report.GetDefaultAdjust()); });
}

LONG WINAPI CGRE_ReportSetDefaultAdjust(HGREREPORT handle, WORD adjust) {
    // GRE_ADJUST_DEFAULT gets no exception here, unlike in CGRE_FieldSetAdjust, since this call
    // sets the default itself.
    if (adjust > GRE_ADJUST_RIGHT) return 0;
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG { return report.SetDefaultAdjust(adjust); });
}

LONG WINAPI CGRE_ReportGetDefaultFont(HGREREPORT handle, HostString* faceName, LONG* height, LONG* bold,
                                      LONG* italic, LONG* strikeOut, LONG* underline) {
    if (!faceName || !height || !bold || !italic || !strikeOut || !underline) return 0;
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG {
        // The result of GetDefaultFont is not looked at, so the structure is zeroed first: members
        // it leaves alone read as 0 and not as stack contents.
        LOGFONTA font{};
        report.GetDefaultFont(&font);
        // Ends the face name inside its array, so that ToHost can't read past it; at most
        // LF_FACESIZE - 1 characters are handed over.
        font.lfFaceName[LF_FACESIZE - 1] = '\0';
        // Handing over the name is the step that can fail, so it comes before the numbers are
        // stored. As for fields, only a weight of exactly FW_BOLD is reported as bold.
        if (!ToHost(font.lfFaceName, faceName)) return 0;
        *height = font.lfHeight;
        *bold = font.lfWeight == FW_BOLD ? 1 : 0;
        *italic = font.lfItalic ? 1 : 0;
        *strikeOut = font.lfStrikeOut ? 1 : 0;
        *underline = font.lfUnderline ? 1 : 0;
        return 1;
    });
}

LONG WINAPI CGRE_ReportSetDefaultFont(HGREREPORT handle, LPCSTR faceName, LONG height, LONG bold, LONG italic,
                                      LONG strikeOut, LONG underline) {
    LOGFONTA font;
    // The font is filled and checked before the report is looked up, and it holds no usable values
    // unless this call succeeds.
    if (!MakeApiFont(faceName, height, bold, italic, strikeOut, underline, &font)) return 0;
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG { return report.SetDefaultFont(&font) ? 1 : 0; });
}

LONG WINAPI CGRE_ReportGetGrid(HGREREPORT handle) {
    return WithReport(handle, LONG{0}, [](CGREReport& report) -> LONG { return report.GetGrid(); });
}

WORD WINAPI CGRE_ReportGetGridUnits(HGREREPORT handle) {
    return WithReport(handle, WORD{0}, [](CGREReport& report) -> WORD { return static_cast<WORD>(report.GetGridUnits()); });
}

LONG WINAPI CGRE_ReportSetGrid(HGREREPORT handle, LONG on) {
    // The flag is converted bit for bit: a host that passes -1 for true sends 0xFFFFFFFF, which is
    // still nonzero.
    return WithReport(handle, LONG{0},
                      [&](CGREReport& report) -> LONG { return report.SetGrid(static_cast<uint32_t>(on)); });
}

LONG WINAPI CGRE_ReportSetGridUnits(HGREREPORT handle, LONG step) {
    return WithReport(handle, LONG{0},
                      [&](CGREReport& report) -> LONG { return report.SetGridUnits(static_cast<uint32_t>(step)); });
}

WORD WINAPI CGRE_ReportGetOrientation(HGREREPORT handle) {
    return WithReport(handle, WORD{0},
                      [](CGREReport& report) -> WORD { return static_cast<WORD>(report.GetOrientation()); });
}

LONG WINAPI CGRE_ReportSetOrientation(HGREREPORT handle, LONG orientation) {
    // The parameter is signed and wider than the two allowed values, so it is compared with each
    // of them; -1 as a form of true is refused here.
    if (orientation != 0 && orientation != 1) return 0;
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG {
        return report.SetOrientation(static_cast<uint32_t>(orientation));
    });
}

WORD WINAPI CGRE_ReportGetReportMode(HGREREPORT handle) {
    return WithReport(handle, WORD{0}, [](CGREReport& report) -> WORD { return static_cast<WORD>(report.GetReportMode()); });
}

LONG WINAPI CGRE_ReportSetReportMode(HGREREPORT handle, LONG mode) {
    // Modes 0, 1 and 2 are accepted. The lower bound matters because the cast below would turn -1
    // into 4294967295.
    if (mode < 0 || mode > 2) return 0;
    return WithReport(handle, LONG{0},
                      [&](CGREReport& report) -> LONG { return report.SetReportMode(static_cast<uint32_t>(mode)); });
}

LONG WINAPI CGRE_ReportGetPageMargins(HGREREPORT handle, LONG* left, LONG* top, LONG* right, LONG* bottom) {
    if (!left || !top || !right || !bottom) return 0;
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG {
        // Zeroed because the answer of GetPageMargins is not tested: a member that it does not
        // fill reaches the host as 0, and the call still returns 1.
        GreMargins margins{};
        report.GetPageMargins(&margins);
        *left = margins.left;
        *top = margins.top;
        *right = margins.right;
        *bottom = margins.bottom;
        return 1;
    });
}

LONG WINAPI CGRE_ReportSetPageMargins(HGREREPORT handle, LONG left, LONG top, LONG right, LONG bottom) {
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG {
        // The members are filled by position, so the arguments must stay in the order in which
        // GreMargins declares them.
        const GreMargins margins{left, top, right, bottom};
        return report.SetPageMargins(&margins);
    });
}

LONG WINAPI CGRE_ReportGetPageSize(HGREREPORT handle, LONG* width, LONG* height) {
    if (!width || !height) return 0;
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG {
        // Starts at zero for the same reason as the margins: whatever GetPageSize leaves unfilled
        // is reported as 0.
        GrePageSize size{};
        report.GetPageSize(&size);
        *width = size.width;
        *height = size.height;
        return 1;
    });
}

LONG WINAPI CGRE_ReportSetPageSize(HGREREPORT handle, LONG width, LONG height) {
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG {
        // Filled by position too: swapping the two arguments would compile and exchange width and
        // height.
        const GrePageSize size{width, height};
        return report.SetPageSize(&size);
    });
}

HDC WINAPI CGRE_ReportGetPrinterhIC(HGREREPORT handle) {
    // A null handle is the failure answer. The device context returned is the one that the
    // report's GetPrinterIC supplies.
    return WithReport(handle, static_cast<HDC>(nullptr), [](CGREReport& report) { return report.GetPrinterIC(); });
}

LONG WINAPI CGRE_ReportGetPrinterDevice(HGREREPORT handle, HostString* device) {
    return printerName(handle, device, &CGREReport::GetPrinterDevice);
}

LONG WINAPI CGRE_ReportGetPrinterDriver(HGREREPORT handle, HostString* driver) {
    return printerName(handle, driver, &CGREReport::GetPrinterDriver);
}

LONG WINAPI CGRE_ReportGetPrinterPort(HGREREPORT handle, HostString* port) {
    return printerName(handle, port, &CGREReport::GetPrinterPort);
}

LONG WINAPI CGRE_ReportSetPrinter(HGREREPORT handle, LPCSTR device, LPCSTR driver, LPCSTR port) {
    // All three names are required together. Only null is refused, so an empty string for one of
    // them still reaches SetPrinter.
    if (!device || !driver || !port) return 0;
    return WithReport(handle, LONG{0},
                      [&](CGREReport& report) -> LONG { return report.SetPrinter(device, driver, port); });
}

}  // extern "C"
