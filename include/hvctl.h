// The report control ("cHalvern") as hosts see it: the messages it sends to its own
// window, its commands, its flags and tool bar mask, its settings record "ReportProp",
// the custom-control interface and the HV_ exports.
#pragma once
#include <windows.h>

#include <cstdint>

#include "bastrel.h"

#ifndef HV_API
#define HV_API __declspec(dllimport)
#endif

// Messages the control sends (or posts) to its own window; the host's handling of the
// control's messages (it subclasses the control) receives them.
constexpr UINT WM_HVCTL_PROPCHANGED = WM_USER + 1;  // run mode: its settings changed
constexpr UINT WM_HVCTL_EVENT = WM_USER + 2;        // wParam the event code, lParam the event handle
constexpr UINT WM_HVCTL_FETCHROW = WM_USER + 3;     // wParam 1 first row, 0 next; the host answers 1 for a row
constexpr UINT WM_HVCTL_REFRESH = WM_USER + 100;    // posted after page moves: the page buttons follow
constexpr UINT WM_HVCTL_TELLDATA = WM_USER + 101;   // posted when the run told of its data: one box tells it
constexpr UINT WM_HVCTL_LATER = WM_USER + 102;      // posted when a call from inside the control's work was kept
constexpr UINT WM_SETMESSAGESTRING = 0x0362;        // the status bar's prompt: wParam string id, lParam text

// Commands of the tool bar and their captions (string ids alike).
enum HvCommand : UINT {
    HVID_DATASOURCE = 1221,
    HVID_PAGESETUP = 1222,
    HVID_FORMS = 1223,
    HVID_CONFIGTOOLBAR = 1224,
    HVID_GENERAL = 1225,
    HVID_LAYOUT = 1226,
    HVID_PRINT = 1227,
    HVID_FIRSTPAGE = 1228,
    HVID_NEXTPAGE = 1229,
    HVID_PREVPAGE = 1230,
    HVID_LASTPAGE = 1231,
    HVID_GOTOPAGE = 1232,
    HVID_HELP = 1233,
};
// HV_DoCommand codes.
enum HvDoCommand : uint16_t { HVCMD_FIRSTPAGE = 1, HVCMD_PREVPAGE = 2, HVCMD_NEXTPAGE = 3, HVCMD_LASTPAGE = 4 };

// The properties flags word.
enum HvFlags : uint32_t {
    HVF_SCROLLBARS = 1,
    HVF_RUNMODE = 2,  // never stored: from the creation data
    HVF_STATUSBAR = 4,
    HVF_TOOLBAR = 8,
    HVF_PREVIEW = 16,
    HVF_CREATEGROUPS = 32,
    HVF_DEFAULT = HVF_SCROLLBARS | HVF_TOOLBAR | HVF_PREVIEW,
};

// The tool bar mask: bit i is button i of this table (note Previous before Next).
constexpr int HV_BUTTON_COUNT = 13;
constexpr uint32_t HV_BUTTON_MASK_ALL = (1u << HV_BUTTON_COUNT) - 1;
constexpr UINT HvButtonCommands[HV_BUTTON_COUNT] = {
    HVID_DATASOURCE, HVID_PAGESETUP, HVID_FORMS,   HVID_CONFIGTOOLBAR, HVID_GENERAL,  HVID_LAYOUT, HVID_PRINT,
    HVID_FIRSTPAGE,  HVID_PREVPAGE,  HVID_NEXTPAGE, HVID_LASTPAGE,     HVID_GOTOPAGE, HVID_HELP};

// Ids of the control's windows and resources.
constexpr UINT HVID_TOOLBAR = 1101;      // the tool bar window and its image strip
constexpr UINT HVID_STATUSBAR = 1162;
constexpr UINT HVID_PANEL = 1234;
constexpr UINT HVID_GOTOPAGE_DIALOG = 1148;
constexpr UINT HVID_GOTOPAGE_EDIT = 2121;
constexpr UINT HVIDS_FILE_ERROR = 1130;  // "Error creating report from file. File is missing or invalid."
constexpr UINT HVIDS_CAPTION = 1131;     // "Halvern"
constexpr UINT HVIDS_MEMORY_ERROR = 1132;  // "Error creating report from memory."

// "ReportProp", version 101: 794 bytes, little-endian.
namespace ReportProp101 {
constexpr int size = 794;
constexpr int version = 2, form = 4, dataMode = 8, source = 12, sourceSize = 80, file = 92, fileSize = 616,
              buttons = 708, options = 712;
}  // namespace ReportProp101
// Version 100: 336 bytes, read only.
namespace ReportProp100 {
constexpr int size = 336;
constexpr int version = 2, form = 4, dataMode = 6, source = 8, sourceSize = 80, file = 88, fileSize = 166,
              buttons = 254, options = 256;
}  // namespace ReportProp100
// The record's option bits.
enum HvRecordOption : uint32_t {
    HVR_SCROLLBARS = 1,
    HVR_TOOLBAR = 2,
    HVR_STATUSBAR = 4,
    HVR_PREVIEW = 16,
    HVR_CREATEGROUPS = 32,
};

// The record the custom-control interface answers (608 bytes).
constexpr int HALVERN_CONTROL_INFO_SIZE = 608;

extern "C" {
HV_API HGLOBAL WINAPI ReportCtlInfo(void);
HV_API DWORD WINAPI ReportCtlStyle(DWORD, DWORD, DWORD, DWORD);
HV_API WORD WINAPI ReportCtlFlags(DWORD, DWORD, DWORD);
HV_API LRESULT CALLBACK ReportCtlWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HV_API LONG WINAPI HV_DoCommand(HWND control, WORD code);
HV_API LONG WINAPI HV_PreviewReport(HWND control, LONG rebind);
// The property sheet at page 1 Data Source, 2 Page Setup, 3 Forms, 4 Configure ToolBar or
// 5 General Settings, owned by the owner (0: the active window); 1 when it ended with OK.
HV_API LONG WINAPI HV_DoPropertyDialog(HWND control, HWND owner, WORD page);
typedef struct CGREReportHandle__* HGREREPORT;
// The control's design and settings (0 for a window that is no report control). Buttons
// count 1..13 in the tool bar's order except 9 Next Page (bit 9) and 10 Previous Page
// (bit 8); other numbers read 0 and set nothing (the control is laid out again anyway).
HV_API LONG WINAPI HV_ApplyProperties(HWND control);
HV_API HGREREPORT WINAPI HV_AttachReport(HWND control);
HV_API LONG WINAPI HV_DetachReport(HWND control, HGREREPORT report);
HV_API LONG WINAPI HV_GetInPlacePreview(HWND control);
HV_API LONG WINAPI HV_GetReportFileName(HWND control, HostString* text);
HV_API LONG WINAPI HV_GetShowScrollBars(HWND control);
HV_API LONG WINAPI HV_GetShowToolBarButton(HWND control, LONG button);
HV_API LONG WINAPI HV_ReplaceReport(HWND control, HGREREPORT report);
HV_API LONG WINAPI HV_ResetProperties(HWND control);
HV_API LONG WINAPI HV_SaveReportToFile(HWND control, LPCSTR path);
HV_API LONG WINAPI HV_SetInPlacePreview(HWND control, LONG on);
HV_API LONG WINAPI HV_SetReportFileName(HWND control, LPCSTR path);
HV_API LONG WINAPI HV_SetShowScrollBars(HWND control, LONG on);
HV_API LONG WINAPI HV_SetShowToolBarButton(HWND control, LONG button, LONG show);
// In run mode opens the in-place designer (or brings it to the top); 1.
HV_API LONG WINAPI HV_DesignReport(HWND control);
// Hooks of the host's design environment: the data-source name (at most 79 characters and
// a terminator; none: the control refreshes) and the report file name (at most 615), the
// source attached, the property sheet, its command text and its help.
HV_API LONG WINAPI GetDataSource(HWND control, LPSTR buffer);
HV_API LONG WINAPI GetFileName(HWND control, LPSTR buffer);
HV_API LONG WINAPI NotifySourceAttach(HWND control);
HV_API LONG WINAPI SWinPropEditor(HWND owner, HWND control);
HV_API LONG WINAPI SWinPropGetCommand(DWORD unused, LPSTR buffer);
HV_API LONG WINAPI SWinPropHelp(DWORD unused, HWND control);
// Notices about the control's outline item (outline, item, value, code, subcode): code 2,
// a control newly placed, takes the class palette's choice when it has no record yet
// (1 when it did); a notice that arrives while another runs answers 1 at once.
HV_API LONG WINAPI SWinPropNotifyItem(DWORD outline, DWORD item, LONG value, LONG code, LONG subcode);
// The class palette of the host's form designer: its dialog procedure; a new palette
// dialog (its model rebuilt) on the parent, the creation parameter passed on; notices
// (1, 4 and 5 refill it, 2 disables and 3 enables its lists; answers 0); its bitmap
// (255 written as the transparent colour; null without the library's application).
HV_API INT_PTR CALLBACK ClassPaletteDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
HV_API HWND WINAPI SWinClassPaletteCreate(HWND parent, LPARAM parameter);
HV_API LONG WINAPI SWinClassPaletteNotify(HWND dialog, LONG code);
HV_API HBITMAP WINAPI SWinClassPaletteQueryBitmap(DWORD, DWORD, COLORREF* transparent);
// While the control asks for row n (WM_HVCTL_FETCHROW), the host writes the row's
// values at element n of each input's array: a 13-byte number or date, or a text, which
// is handed on (BastrelStringHandOff): the host's handle is left empty and stays the
// host's to free. 0 for an index at or past the number of inputs or an input of
// another type.
HV_API LONG WINAPI HV_SetDataString(HWND control, WORD input, HostString text);
HV_API LONG WINAPI HV_SetDataNumber(HWND control, WORD input, const BYTE* number);
HV_API LONG WINAPI HV_SetDataDateTime(HWND control, WORD input, const BYTE* date);
// Prints without asking: the six print values, a printer by its three names (all null:
// the report's own), option bits 1, 2, 4, 8 and 16, three print-job texts; the print's
// result word. 0 when the design cannot be loaded or the inputs cannot be bound. The
// texts: `text` captions the printing dialog and names the document when the report
// names none; `text1` is a further line of the printing dialog; `text2` is the file that
// a print into a file (printToFile non-zero) writes, and is not used otherwise. ""
// leaves a text out; null keeps the one that an earlier print gave.
HV_API LONG WINAPI HV_ReportPrint(HWND control, HWND owner, LONG allPages, LONG firstPage, LONG lastPage, LONG fifth,
                                  LONG printToFile, LONG copies, LPCSTR device, LPCSTR driver, LPCSTR port,
                                  LONG options, LPCSTR text, LPCSTR text1, LPCSTR text2, WORD* result);
HV_API LONG WINAPI HV_ReportPrintDialog(HWND control, HWND owner, LONG* allPages, LONG* firstPage, LONG* lastPage,
                                        LONG* fifth, LONG* printToFile, LONG* copies, LPSTR device, LPSTR driver,
                                        LPSTR port);
// The system's printers from the system profile: the count of [PrinterPorts]; entry
// index's name, driver and port; the default printer of [windows] device=. Each buffer
// takes at most 255 characters and a terminator. 1 when filled, else 0.
HV_API LONG WINAPI CPRINTERS_GetPrinterCount(void);
HV_API LONG WINAPI CPRINTERS_GetPrinter(LONG index, LPSTR name, LPSTR driver, LPSTR port);
HV_API LONG WINAPI CPRINTERS_GetDefaultPrinter(LPSTR device, LPSTR driver, LPSTR port);
}
