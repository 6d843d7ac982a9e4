// Save Pages As (GREDLGSA): the platform's save-file dialog with the engine's template
// and hook, asking for the file, its type (rich or plain text) and which pages. The
// caller writes the pages with the answer.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "gredlg.h"
#include "gredlgids.h"
#include "grectx.h"
#include "grehandlers.h"
#include "quorvel.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

// The file dialog's own controls that the hook works with.
constexpr int kNameEdit = 1152;
constexpr int kTypeCombo = 1136;
constexpr UINT kRestoreName = WM_APP + 20;

constexpr const char* kExtensions[] = {"rtf", "txt"};

struct SaveDialog {
    HWND owner;
    HWND engine;
    uint32_t report;
    int32_t allPages;
    int32_t runOpen;
    int32_t currentPage;
    int32_t firstPage;
    int32_t lastPage;
    uint16_t format;
    char fileName[GRE_OUTPUT_NAME_SIZE];
    GreEngineContext* ctx;
    char pendingName[GRE_OUTPUT_NAME_SIZE];  // the name kept while the file type changes
};

// The open dialog's record (one at a time).
SaveDialog* g_save = nullptr;

int typeIndex(HWND dialog) {
    const LRESULT at = SendDlgItemMessageA(dialog, kTypeCombo, CB_GETCURSEL, 0, 0);
    return at == 1 ? 1 : 0;
}

// Where the dot of the name's extension stands (a dot in a folder's name is none), or npos.
size_t extensionDot(const std::string& name) {
    const size_t slash = name.find_last_of("\\/:");
    const size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : std::string::npos;
}

// The type (1 rich text, 2 plain text) whose extension the name ends with, or 0 when it
// ends with none of theirs.
uint16_t typeOfName(const std::string& name) {
    const size_t dot = extensionDot(name);
    if (dot == std::string::npos) return 0;
    for (uint16_t n = 0; n < 2; ++n)
        if (lstrcmpiA(name.c_str() + dot + 1, kExtensions[n]) == 0) return static_cast<uint16_t>(n + 1);
    return 0;
}

void choosePages(HWND dialog, int radio) { CheckRadioButton(dialog, IDC_SA_CURRENT, IDC_SA_FROM, radio); }

// Step by step as the dialog checks them; the focus goes to the edit to mend.
bool readRange(HWND dialog, SaveDialog* s) {
    if (GreDlgChecked(dialog, IDC_SA_ALL)) {
        s->allPages = 1;
        return true;
    }
    s->allPages = 0;
    if (GreDlgChecked(dialog, IDC_SA_CURRENT)) {
        s->firstPage = s->lastPage = s->currentPage;
        return true;
    }
    int32_t first = 0, last = 0;
    if (!GreDlgGetInt(dialog, IDC_SA_FROM_EDIT, &first)) return GreDlgBeepFocus(dialog, IDC_SA_FROM_EDIT), false;
    if (!GreDlgGetInt(dialog, IDC_SA_TO_EDIT, &last)) return GreDlgBeepFocus(dialog, IDC_SA_TO_EDIT), false;
    if (first < 1) return GreDlgBeepFocus(dialog, IDC_SA_FROM_EDIT), false;
    if (last < first) return GreDlgBeepFocus(dialog, IDC_SA_TO_EDIT), false;
    s->firstPage = first;
    s->lastPage = last;
    return true;
}

UINT_PTR saveHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    SaveDialog* s = g_save;
    if (!s) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        choosePages(dialog, IDC_SA_ALL);
        SetDlgItemTextA(dialog, IDC_SA_FROM_EDIT, "");
        SetDlgItemTextA(dialog, IDC_SA_TO_EDIT, "");
        s->runOpen = s->ctx ? s->ctx->runOpen : 0;
        s->currentPage = s->ctx && s->ctx->runOpen ? s->ctx->pageNumber : 0;
        if (s->currentPage == 0) {
            EnableWindow(GetDlgItem(dialog, IDC_SA_CURRENT), FALSE);
            SetDlgItemTextA(dialog, IDC_SA_PAGE_NUMBER, "");
        } else {
            char number[16];
            std::snprintf(number, sizeof number, "%d", static_cast<int>(s->currentPage));
            SetDlgItemTextA(dialog, IDC_SA_PAGE_NUMBER, number);
        }
        // The user types the file's name first: it has the focus, selected whole.
        GreDlgFocus(dialog, kNameEdit);
        ToolsInitDialog(dialog);
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_SA_FROM_EDIT:
        case IDC_SA_TO_EDIT:
            if (HIWORD(wParam) == EN_CHANGE && GetFocus() == reinterpret_cast<HWND>(lParam)) choosePages(dialog, IDC_SA_FROM);
            return FALSE;
        case IDC_SA_ALL:
            if (HIWORD(wParam) == BN_CLICKED) {
                choosePages(dialog, IDC_SA_ALL);
                SetDlgItemTextA(dialog, IDC_SA_FROM_EDIT, "");
                SetDlgItemTextA(dialog, IDC_SA_TO_EDIT, "");
            }
            return TRUE;
        case IDC_SA_CURRENT:
            if (HIWORD(wParam) == BN_CLICKED) choosePages(dialog, IDC_SA_CURRENT);
            return TRUE;
        case IDC_SA_FROM:
            if (HIWORD(wParam) == BN_CLICKED) {
                choosePages(dialog, IDC_SA_FROM);
                GreDlgFocus(dialog, IDC_SA_FROM_EDIT);
            }
            return TRUE;
        case kTypeCombo:
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                // The file dialog shows the type's pattern; the name comes back after it.
                GetDlgItemTextA(dialog, kNameEdit, s->pendingName, sizeof s->pendingName);
                PostMessageA(dialog, kRestoreName, 0, 0);
            }
            return FALSE;
        case IDOK: {
            char name[GRE_OUTPUT_NAME_SIZE] = {};
            GetDlgItemTextA(dialog, kNameEdit, name, sizeof name);
            // A typed extension of a known type chooses that type; a name of any other
            // ending takes the chosen type's extension: the file's contents never
            // contradict its name.
            if (const uint16_t typed = typeOfName(name); typed && typed != typeIndex(dialog) + 1)
                SendDlgItemMessageA(dialog, kTypeCombo, CB_SETCURSEL, typed - 1, 0);
            const std::string typed = GreOutputFileName(name, kExtensions[typeIndex(dialog)], false);
            if (typed != name) SetDlgItemTextA(dialog, kNameEdit, typed.c_str());
            if (!readRange(dialog, s)) return TRUE;
            std::strncpy(s->fileName, typed.c_str(), sizeof s->fileName - 1);
            s->format = static_cast<uint16_t>(typeIndex(dialog) + 1);
            return FALSE;  // the file dialog goes on with its own checks
        }
        default:
            break;
        }
        return FALSE;
    case kRestoreName:
        if (s->pendingName[0]) {
            const std::string renamed = GreOutputFileName(s->pendingName, kExtensions[typeIndex(dialog)], true);
            SetDlgItemTextA(dialog, kNameEdit, renamed.c_str());
        }
        return TRUE;
    case WM_QV_HELP:
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
        return GreDlgAnswerHelp(lParam, GRE_HELP_SAVE_OUTPUT);
    default:
        break;
    }
    return FALSE;
}

// The file dialog's hook: no exception leaves it (running out of memory is told and
// the dialog goes on).
UINT_PTR CALLBACK GreSaveOutputHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    UINT_PTR answer = TRUE;
    GreDlgCatching(dialog, [&] { answer = saveHook(dialog, message, wParam, lParam); });
    return answer;
}

}  // namespace

std::string GreOutputFileName(const std::string& given, const char* extension, bool replace) {
    std::string name = given;
    while (!name.empty() && name.back() == '.' && extensionDot(name) + 1 == name.size()) name.pop_back();
    if (!replace && typeOfName(name)) return name;
    const size_t dot = replace ? extensionDot(name) : std::string::npos;
    std::string stem = dot != std::string::npos ? name.substr(0, dot) : name;
    const std::string ending = std::string(".") + extension;
    // The whole name must fit its buffer: a long name loses the end of its stem.
    const size_t room = GRE_OUTPUT_NAME_SIZE - 1 - ending.size();
    if (stem.size() > room) stem.resize(room);
    return stem + ending;
}

int GreSaveOutputDialog(GreEngineContext* ctx, HWND owner, HWND engine, uint32_t report, GreSaveOutputRequest* request) {
    if (!request) return 0;
    GreDialogRecord<SaveDialog> s;
    if (!s) return 0;
    s->owner = owner;
    s->engine = engine;
    s->report = report;
    s->ctx = ctx;
    std::string suggested(request->fileName, strnlen(request->fileName, sizeof request->fileName));
    // A suggested name with a folder: the dialog starts in that folder, the name alone
    // in its name box.
    std::string folder;
    const size_t slash = suggested.find_last_of("\\/");
    if (slash != std::string::npos) {
        folder = suggested.substr(0, slash == 2 && suggested[1] == ':' ? slash + 1 : slash);
        suggested.erase(0, slash + 1);
    }
    const std::string start =
        GreOutputFileName(suggested.empty() ? GreDlgString(owner, IDS_UNTITLED) : suggested, kExtensions[0], true);
    char file[GRE_OUTPUT_NAME_SIZE] = {};
    char title[GRE_OUTPUT_NAME_SIZE] = {};
    std::strncpy(file, start.c_str(), sizeof file - 1);
    std::string filter = GreDlgString(owner, IDS_OUTPUT_FILTER);
    for (char& c : filter)
        if (c == '|') c = '\0';
    filter.push_back('\0');
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = GreDialogInstance(ctx);
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    if (!folder.empty()) ofn.lpstrInitialDir = folder.c_str();
    ofn.nMaxFileTitle = sizeof title;
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    ofn.lpTemplateName = "GREDLGSA";
    ofn.lpstrTitle = "Save Pages As";
    ofn.lpfnHook = GreSaveOutputHook;
    ofn.lCustData = reinterpret_cast<LPARAM>(s.get());
    SaveDialog* previous = g_save;
    g_save = s.get();
    const BOOL confirmed = modalloop::Run(ofn.hwndOwner, FALSE, [&] { return GetSaveFileNameA(&ofn); });
    g_save = previous;
    if (!confirmed) return 0;
    request->allPages = s->allPages;
    request->firstPage = s->firstPage;
    request->lastPage = s->lastPage;
    file[sizeof file - 1] = '\0';
    // The path the user typed holds: where the dialog answers a name without its
    // folder, the typed one (with its folder) is taken, and a name left without one is
    // made whole in the folder the dialog was in.
    std::string chosen = file;
    const auto hasFolder = [](const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; };
    if (!hasFolder(chosen) && hasFolder(s->fileName)) chosen = s->fileName;
    char whole[GRE_OUTPUT_NAME_SIZE] = {};
    const DWORD n = GetFullPathNameA(chosen.c_str(), sizeof whole, whole, nullptr);
    if (n && n < sizeof whole) chosen = whole;
    // The name's own extension tells the type on every road out of the dialog; a name of
    // another ending takes the type chosen, and its extension.
    uint16_t named = typeOfName(chosen);
    if (!named) {
        named = static_cast<uint16_t>(ofn.nFilterIndex == 2 ? 2 : 1);
        chosen = GreOutputFileName(chosen, kExtensions[named - 1], false);
    }
    request->format = named;
    std::memset(request->fileName, 0, sizeof request->fileName);
    std::memcpy(request->fileName, chosen.c_str(), std::min(chosen.size(), sizeof request->fileName - 1));
    return 1;
}

LRESULT GreOnSaveOutputDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreSaveOutputDialog(ctx, reinterpret_cast<HWND>(wParam), ctx->window, ctx->report,
                               reinterpret_cast<GreSaveOutputRequest*>(lParam));
}
