// The control's property sheet run over a new report, as the sheet's tests drive it:
// properties with a command mask and a design storage of their own.
#pragma once
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "cgrereport.h"
#include "dialog_fixture.h"
#include "hvctl.h"
#include "reportsheet.h"

// Counts the designs stored and keeps the last.
class CountingStorage : public CDesignStorage {
public:
    ~CountingStorage() override {
        if (kept) GlobalFree(kept);
    }
    HGLOBAL GetDesignBlock() override { return nullptr; }
    DWORD GetDesignSize() override { return kept ? DWORD(GlobalSize(kept)) : 0; }
    int StoreDesign(HGLOBAL block) override {
        ++stores;
        if (kept) GlobalFree(kept);
        const SIZE_T size = GlobalSize(block);
        kept = GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(GlobalLock(kept), GlobalLock(block), size);
        GlobalUnlock(kept);
        GlobalUnlock(block);
        return 1;
    }
    int stores = 0;
    HGLOBAL kept = nullptr;
};

struct SheetFixture {
    explicit SheetFixture(uint32_t flags = HVF_DEFAULT, uint32_t mask = HV_BUTTON_MASK_ALL)
        : properties(nullptr), mask(mask) {
        properties.m_flags = flags;
        properties.m_commandMask = &this->mask;
        properties.m_storage = &storage;
        report.OpenNew();
    }
    int run(UINT firstPage, std::vector<DialogStep> steps) {
        int answer = -1;
        RunDialogs([&] { answer = BuildReportCtlPropertySheet(&properties, nullptr, &report, firstPage, nullptr); },
                   std::move(steps));
        return answer;
    }
    CReportCtlProperties properties;
    uint32_t mask;
    CountingStorage storage;
    CGREReport report;
};

inline HWND pageOf(HWND sheet) { return HWND(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

// The tabs' texts, and the one selected.
inline std::vector<std::string> tabs(HWND sheet) {
    HWND tab = HWND(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    std::vector<std::string> names;
    const int count = int(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tab, TCM_GETITEMA, WPARAM(i), LPARAM(&item));
        names.push_back(text);
    }
    return names;
}

inline std::string tabText(HWND sheet) {
    HWND tab = HWND(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    const int at = int(SendMessageA(tab, TCM_GETCURSEL, 0, 0));
    const auto names = tabs(sheet);
    return at >= 0 && at < int(names.size()) ? names[size_t(at)] : "";
}

// Outside run mode the pages are Data, Page, Forms, ToolBar, General.
constexpr int kDataTab = 0, kPageTab = 1, kFormsTab = 2, kToolBarTab = 3, kGeneralTab = 4;
