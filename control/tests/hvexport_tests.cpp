// The control's exports for hosts and the design environment's hooks, called as the host
// calls them, on a control of a host form.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "cgreapi.h"
#include "control_host.h"
#include "dialog_fixture.h"
#include "hoststring.h"
#include "reportsheet.h"
#include "wirednotify.h"

namespace {
constexpr uint32_t kShowAll = HVR_SCROLLBARS | HVR_TOOLBAR | HVR_PREVIEW;

// Reads four bytes of the record that the host keeps, not the control's live state. They are
// copied with memcpy because the offset need not be aligned, and a record too short to hold them
// reads as 0.
uint32_t storedWord(const ControlHost& host, int offset) {
    const auto record = host.storedRecord();
    uint32_t value = 0;
    if (record.size() >= size_t(offset) + 4) std::memcpy(&value, &record[size_t(offset)], 4);
    return value;
}
}  // namespace

TEST(ControlExports, ToolBarButtonsByNumberReadAndSetTheirBits) {
    ControlHost host(true, PropRecord101(kShowAll, 1u << 9), HostReportDesign());
    CReportCtl& c = *host.control();
    // Only Next Page (bit 9) is shown: button 9 reads it, 10 (Previous Page) reads bit 8.
    for (LONG button = 0; button <= 14; ++button)
        EXPECT_EQ(HV_GetShowToolBarButton(host.window, button), button == 9 ? 1 : 0) << button;
    EXPECT_EQ(HV_SetShowToolBarButton(host.window, 10, 1), 1);
    EXPECT_EQ(c.m_buttonMask, (1u << 9) | (1u << 8));
    // Only the lowest bit of show counts, so 3 means shown. Button 13 is kept in bit 12.
    EXPECT_EQ(HV_SetShowToolBarButton(host.window, 13, 3), 1) << "bit 0 of show";
    EXPECT_EQ(c.m_buttonMask & (1u << 12), 1u << 12);
    const uint32_t before = c.m_buttonMask;
    // The earlier calls may have left this at 1. Cleared here, the 1 found below can only come
    // from the call for button 14.
    c.m_rebuildButtons = 0;
    EXPECT_EQ(HV_SetShowToolBarButton(host.window, 14, 1), 1);
    EXPECT_EQ(c.m_buttonMask, before) << "no bit for 14";
    EXPECT_EQ(c.m_rebuildButtons, 1u) << "but the control is laid out again";

    // Design-time settings reach the stored record.
    ControlHost design(false, PropRecord101(kShowAll), HostReportDesign());
    EXPECT_EQ(HV_SetShowScrollBars(design.window, 0), 1);
    EXPECT_EQ(HV_GetShowScrollBars(design.window), 0);
    // The getter above could answer from the control alone. The stored word shows that the change
    // also reached the record the host saves.
    EXPECT_EQ(storedWord(design, ReportProp101::options) & HVR_SCROLLBARS, 0u);
    EXPECT_EQ(HV_SetReportFileName(design.window, nullptr), 0);
    EXPECT_EQ(HV_SetReportFileName(design.window, "C:\\orders.hvl"), 1);
    HostString name = 0;
    // The export makes the string and the caller owns it, so it is freed once it has been
    // compared.
    EXPECT_EQ(HV_GetReportFileName(design.window, &name), 1);
    EXPECT_STREQ(CHostString(name), "C:\\orders.hvl");
    BastrelStringFree(name);
    char buffer[616] = {};
    // GetFileName is given no buffer size, so the caller must provide room for the whole name and
    // its ending zero.
    EXPECT_EQ(GetFileName(design.window, buffer), 1);
    EXPECT_STREQ(buffer, "C:\\orders.hvl");

    // A window that is no report control is refused.
    EXPECT_EQ(HV_GetShowToolBarButton(host.form, 9), 0);
    EXPECT_EQ(HV_SetShowScrollBars(host.form, 1), 0);
    EXPECT_EQ(GetFileName(host.form, buffer), 0);
    // The window to edit is the second argument. The form is a real window, so the refusal rests
    // on its being no report control.
    EXPECT_EQ(SWinPropEditor(nullptr, host.form), 0);
}

TEST(ControlExports, InPlacePreviewFollowsOnlyAChange) {
    ControlHost host(true, PropRecord101(kShowAll), HostReportDesign());
    CReportCtl& c = *host.control();
    host.rows = HostRowsOf(5);
    // Counted after the control is created, so only messages caused by the calls below can change
    // the number.
    const size_t told = host.messages.size();
    EXPECT_EQ(HV_GetInPlacePreview(host.window), 1);
    // 7 counts as on, which the preview already is, so the call succeeds without doing anything.
    EXPECT_EQ(HV_SetInPlacePreview(host.window, 7), 1) << "the same state";
    EXPECT_EQ(host.messages.size(), told) << "nothing stored, nothing told";
    EXPECT_EQ(HV_SetInPlacePreview(host.window, 0), 1);
    EXPECT_EQ(HV_GetInPlacePreview(host.window), 0);
    // Either outcome will do: no report at all, or a report with no open run. The handle is tested
    // first, so the run is asked about only when there is a report.
    EXPECT_FALSE(c.m_report.GetHandle() && c.m_report.IsRunOpen());
}

TEST(ControlExports, ReportsAttachedReplacedAndSavedToAFile) {
    std::string shown;
    // The calls run inside RunDialogs because a message box would otherwise wait for a user. The
    // two handlers at the end each read a box and press OK.
    RunDialogs([&] {
    ControlHost host(false, PropRecord101(kShowAll), HostReportDesign());
    HGREREPORT report = HV_AttachReport(host.window);
    // A failed ASSERT leaves only the lambda, and the comparison of shown after RunDialogs still
    // runs.
    ASSERT_NE(report, nullptr);
    // Replacing the report by itself must succeed and leave the handle usable, since it is
    // detached just below.
    EXPECT_EQ(HV_ReplaceReport(host.window, report), 1);
    EXPECT_EQ(HV_ReplaceReport(host.window, nullptr), 1) << "changes nothing";
    EXPECT_EQ(HV_DetachReport(nullptr, report), 1);
    EXPECT_EQ(HV_DetachReport(nullptr, nullptr), 1);
    EXPECT_EQ(HV_ApplyProperties(host.window), 1);

    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "velmora-hv-save.hvl";
    // Removes a file left by an earlier run, so the one found after the save was written by that
    // save.
    DeleteFileA(path.c_str());
    EXPECT_EQ(HV_SaveReportToFile(host.window, path.c_str()), 1);
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    // Saving to a path must not rename the report: the name was empty before the call and is empty
    // again after it.
    EXPECT_STREQ(host.control()->m_properties->m_file, "") << "the former name is put back";
    DeleteFileA(path.c_str());

    // Without a design nothing can be attached.
    ControlHost empty(false, PropRecord101(kShowAll), {});
    // This call and the next each raise one message box, which the two handlers answer.
    EXPECT_EQ(HV_AttachReport(empty.window), nullptr);
    EXPECT_EQ(HV_ApplyProperties(empty.window), 0);
    // Goes back to the first control, which has its design, so no third message is expected.
    EXPECT_EQ(HV_ResetProperties(host.window), 1);
    }, {[&](HWND box) { shown += BoxText(box); Press(box, IDOK); },
        [&](HWND box) { shown += BoxText(box); Press(box, IDOK); }});
    // The design storage says why, once for each of the two calls on the empty control.
    EXPECT_EQ(shown, "A data source has not been associated with this Halvern."
                     "A data source has not been associated with this Halvern.");
}

// The control's save calls over a path that cannot be written: each answers 0 and the
// message names the file and why; the next good path saves.
TEST(ControlExports, ASaveThatFailsAnswersZeroAndSaysWhy) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // Three paths for three outcomes: one is an existing folder, one is a file held open without
    // sharing, and one can be written.
    const std::string folder = std::string(temp) + "velmora-hv-folder.hvl", held = std::string(temp) + "velmora-hv-held.hvl",
                      good = std::string(temp) + "velmora-hv-good.hvl";
    CreateDirectoryA(folder.c_str(), nullptr);
    // A share mode of 0 refuses every other open of the file for as long as this handle is open,
    // so it must stay open until the saves are done.
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    std::string shown;
    RunDialogs([&] {
        ControlHost host(false, PropRecord101(kShowAll), HostReportDesign());
        HGREREPORT report = HV_AttachReport(host.window);
        ASSERT_NE(report, nullptr);
        // The first failure goes through the control's export and the second through the report's
        // own, so both ways of saving must answer 0 and show a message.
        EXPECT_EQ(HV_SaveReportToFile(host.window, folder.c_str()), 0);
        EXPECT_EQ(CGRE_ReportSaveToFile(report, held.c_str()), 0);
        EXPECT_EQ(CGRE_ReportSaveToFile(report, good.c_str()), 1);
        // The file exists by now from the save just above, so this also covers writing over an
        // earlier report.
        EXPECT_EQ(HV_SaveReportToFile(host.window, good.c_str()), 1);
        EXPECT_EQ(HV_DetachReport(nullptr, report), 1);
    }, {[&](HWND box) { shown += BoxText(box) + "|"; Press(box, IDOK); },
        [&](HWND box) { shown += BoxText(box) + "|"; Press(box, IDOK); }});
    // Closed before the clean-up, since the held file could not be deleted while this handle
    // refuses sharing.
    CloseHandle(holder);
    // The bar was added after each box's text, so finding it right behind the full stop shows that
    // the message ends there.
    EXPECT_NE(shown.find(folder + ": it is a folder.|"), std::string::npos) << shown;
    EXPECT_NE(shown.find(held + ": another program holds it open.|"), std::string::npos) << shown;
    EXPECT_NE(GetFileAttributesA(good.c_str()), INVALID_FILE_ATTRIBUTES);
    RemoveDirectoryA(folder.c_str());
    DeleteFileA(held.c_str());
    DeleteFileA(good.c_str());
}

TEST(ControlExports, ThePropertyDialogOpensAtTheHostsPage) {
    ControlHost host(true, PropRecord101(kShowAll, HV_BUTTON_MASK_ALL, "", "", 0), HostReportDesign());
    // Indexed by page number. Entries 0 and 6 are null because those numbers lie just outside the
    // pages and must open nothing.
    const char* tabs[] = {nullptr, "Data", "Page", "Forms", "ToolBar", "General", nullptr};
    for (WORD page = 0; page <= 6; ++page) {
        SCOPED_TRACE(page);
        std::string shown;
        // Starts at -1, which no case expects, so a 0 below must have come from the call.
        LONG answer = -1;
        const int dialogs = RunDialogs([&] { answer = HV_DoPropertyDialog(host.window, host.form, page); },
                                       {[&](HWND sheet) {
                                           // The sheet gives up its tab control, and the label of
                                           // the selected tab tells which page it opened at.
                                           HWND tab = HWND(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
                                           char text[32] = {};
                                           TCITEMA item = {};
                                           // Only the text is asked for, and the control copies it
                                           // into the buffer named here, so pointer and size must
                                           // be set before the message is sent.
                                           item.mask = TCIF_TEXT;
                                           item.pszText = text;
                                           item.cchTextMax = sizeof text;
                                           SendMessageA(tab, TCM_GETITEMA, SendMessageA(tab, TCM_GETCURSEL, 0, 0),
                                                        LPARAM(&item));
                                           shown = text;
                                           // Only the last page is closed with OK. The answer must
                                           // then be 1, and 0 for the four that are cancelled.
                                           Press(sheet, page == 5 ? IDOK : IDCANCEL);
                                       }});
        if (page == 0 || page == 6) {
            EXPECT_EQ(dialogs, 0);
            EXPECT_EQ(answer, 0);
            continue;
        }
        // Pages 0 and 6 have already left through continue, so a null entry never reaches this
        // string comparison.
        EXPECT_EQ(shown, tabs[page]);
        EXPECT_EQ(answer, page == 5 ? 1 : 0);
    }
    // The form is no report control, so even a valid page number gives 0, and no dialog is
    // expected.
    EXPECT_EQ(HV_DoPropertyDialog(host.form, nullptr, 2), 0);
}

// A control with its settings but no design yet (the palette's sheet was cancelled)
// opens its sheet over a new report, without the storage's message, and OK gives it
// the design.
TEST(ControlExports, APropertySheetOpensOverANewReportWhenNoDesignIsStored) {
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        ControlHost host(false, PropRecord101(kShowAll), {});
        // The case depends on this: with a design already stored, OK and Cancel would look the
        // same at the end.
        ASSERT_FALSE(host.control()->m_properties->HasReportDesign());
        std::string title;
        LONG answer = -1;
        const int dialogs = RunDialogs([&] { answer = SWinPropEditor(host.form, host.window); },
                                       {[&](HWND sheet) {
                                           char text[64] = {};
                                           GetWindowTextA(sheet, text, sizeof text);
                                           title = text;
                                           Press(sheet, ok ? IDOK : IDCANCEL);
                                       }});
        // The answer is 1 for OK and for Cancel alike, so it does not tell whether anything
        // changed. The design check at the end does.
        EXPECT_EQ(answer, 1);
        // Exactly one dialog, the sheet itself. The storage's message about a missing data source
        // would make it two.
        EXPECT_EQ(dialogs, 1);
        EXPECT_NE(title.find("Halvern Properties"), std::string::npos) << title;
        EXPECT_EQ(host.control()->m_properties->HasReportDesign(), ok);
    }
}

TEST(ControlExports, HooksCopyNamesAndANestedNoticeLeavesTheOuterGuarded) {
    ControlHost host(false, PropRecord101(kShowAll, HV_BUTTON_MASK_ALL, "Orders"), HostReportDesign());
    char buffer[80] = {};
    EXPECT_EQ(GetDataSource(host.window, buffer), 1);
    EXPECT_STREQ(buffer, "Orders");
    EXPECT_EQ(NotifySourceAttach(host.window), 1);
    char command[64] = {};
    // The result is the length of the text without its ending zero: 7 for the first word, 1 for
    // the space, 10 for the second word and 3 for the dots make 21.
    EXPECT_EQ(SWinPropGetCommand(0, command), 21);
    EXPECT_STREQ(command, "Halvern Properties...");

    // A notice that arrives while another runs answers 1 at once and does not end the
    // outer call's guard.
    {
        CNotifyReentryGuard outer;
        ASSERT_TRUE(outer.Entered());
        EXPECT_EQ(SWinPropNotifyItem(0, 0, 0, 1, 0), 1);
        // Made after the nested call has returned. If that call had cleared the guard on its way
        // out, this one would get in.
        CNotifyReentryGuard stillGuarded;
        EXPECT_FALSE(stillGuarded.Entered());
    }
    // The same arguments as in the nested call, now with no guard held. The 0 shows that the 1
    // above came from the guard and not from the arguments.
    EXPECT_EQ(SWinPropNotifyItem(0, 0, 0, 1, 0), 0) << "alone: a null outline answers 0";
}

TEST(ControlExports, TheLibraryExportsThemByNameAtTheirOrdinals) {
    HMODULE parvane = LoadLibraryA("parvane.dll");
    ASSERT_NE(parvane, nullptr);
    // Hosts may import by number as well as by name, so an ordinal that moved would give them a
    // different function without any load error.
    const struct {
        int ordinal;
        const char* name;
    } exports[] = {{7, "ClassPaletteDlgProc"},      {30, "SWinClassPaletteCreate"},
                   {31, "SWinClassPaletteNotify"},   {32, "SWinClassPaletteQueryBitmap"},
                   {20, "GetDataSource"},          {21, "GetFileName"},          {22, "NotifySourceAttach"},
                   {33, "SWinPropEditor"},         {34, "SWinPropGetCommand"},   {35, "SWinPropHelp"},
                   {36, "SWinPropNotifyItem"},     {51, "HV_ApplyProperties"},   {52, "HV_AttachReport"},
                   {53, "HV_DetachReport"},        {55, "HV_DoPropertyDialog"},  {57, "HV_GetInPlacePreview"},
                   {58, "HV_GetReportFileName"},   {59, "HV_GetShowScrollBars"}, {60, "HV_GetShowToolBarButton"},
                   {63, "HV_ReplaceReport"},       {64, "HV_ResetProperties"},   {65, "HV_SaveReportToFile"},
                   {67, "HV_SetInPlacePreview"},   {68, "HV_SetReportFileName"}, {69, "HV_SetShowScrollBars"},
                   {70, "HV_SetShowToolBarButton"}, {2000, "CPRINTERS_GetPrinterCount"},
                   {2001, "CPRINTERS_GetPrinter"}, {2002, "CPRINTERS_GetDefaultPrinter"}};
    for (const auto& e : exports) {
        FARPROC byName = GetProcAddress(parvane, e.name);
        // Checked before the comparison below, where a missing name and a missing ordinal would
        // both be null and so count as equal.
        EXPECT_NE(byName, nullptr) << e.name;
        // MAKEINTRESOURCEA puts the number in the low word of the name pointer, which
        // GetProcAddress then takes as an ordinal.
        EXPECT_EQ(GetProcAddress(parvane, MAKEINTRESOURCEA(e.ordinal)), byName) << e.name;
    }
    // The design environment's keyboard hook is found by its name.
    EXPECT_NE(GetProcAddress(parvane, "AccelKeyHookProc"), nullptr);
    // A window that is no report control is refused through the library too.
    using GetButton = LONG(WINAPI*)(HWND, LONG);
    // The type must repeat the export's calling convention and arguments, since nothing checks
    // them through GetProcAddress. The step through void pointer avoids compiler warnings about
    // casting between function types.
    auto get = reinterpret_cast<GetButton>(reinterpret_cast<void*>(GetProcAddress(parvane, "HV_GetShowToolBarButton")));
    ASSERT_NE(get, nullptr);
    // The desktop window always exists and belongs to the system, so it is a valid window that is
    // no report control.
    EXPECT_EQ(get(GetDesktopWindow(), 1), 0);
    // Comes last, since get and the other addresses may point to unloaded code afterwards.
    FreeLibrary(parvane);
}
