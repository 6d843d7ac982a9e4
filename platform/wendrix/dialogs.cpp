// Dialog helpers: centring, list and combo filling, names, message boxes from the
// string table, version texts and the wizard runner.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "textcore.h"
#include "wendrix.h"
#include "modalloop.h"

using wendrix::charLen;
using wendrix::isSpace;

namespace {

// The text with every "%s" (also "%.Ns") replaced by the insert, "%%" by "%", and the
// two characters backslash and n, as string tables keep them, by a line break.
std::string expandMessage(const char* text, const char* insert) {
    std::string out;
    const char* ins = insert ? insert : "";
    for (const char* p = text; *p;) {
        if (p[0] == '%' && p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        // A percent sign that begins neither form falls through with p unmoved and is copied as
        // plain text, so "%d" stays "%d".
        if (p[0] == '%') {
            const char* q = p + 1;
            // -1 stands for no precision and lets the whole insert in. strtol reads "%.s" as 0,
            // which inserts nothing.
            long precision = -1;
            if (*q == '.') {
                char* end;
                precision = std::strtol(q + 1, &end, 10);
                q = end;
            }
            if (*q == 's') {
                size_t n = std::strlen(ins);
                if (precision >= 0 && static_cast<size_t>(precision) < n) {
                    // Never half a double-byte character.
                    size_t k = 0;
                    // With a precision of 3 and an insert of two double-byte characters, k goes to
                    // 2, the next step would reach 4, and 2 bytes are taken.
                    while (k < static_cast<size_t>(precision) && ins[k]) {
                        const int len = charLen(ins + k);
                        if (k + len > static_cast<size_t>(precision)) break;
                        k += len;
                    }
                    n = k;
                }
                // The insert is appended without being scanned, so a "%s" or a backslash in it
                // comes out as it stands.
                out.append(ins, n);
                p = q + 1;
                continue;
            }
        }
        if (p[0] == '\\' && p[1] == 'n') {
            out += '\n';
            p += 2;
            continue;
        }
        // Characters are copied whole because the trail byte of a double-byte character can equal
        // a backslash, as in code page 932; taken alone before an n it would be read as a line
        // break.
        const int len = charLen(p);
        out.append(p, len);
        p += len;
    }
    return out;
}

std::string loadString(HINSTANCE instance, UINT id) {
    char buffer[2048];
    // LoadStringA answers the number of characters copied and cuts the text to fit the buffer. A
    // missing string gives 0 and so an empty text.
    const int n = LoadStringA(instance, id, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, n) : std::string();
}

}  // namespace

extern "C" {

BOOL WINAPI ToolsInitDialog(HWND dialog) {
    if (!IsWindow(dialog)) return FALSE;
    RECT box;
    GetWindowRect(dialog, &box);
    RECT area;
    HMONITOR monitor = MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoA(monitor, &mi)) area = mi.rcWork;
    else SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT over = area;
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (!owner) owner = GetParent(dialog);
    // A minimised window's rectangle lies off the screen. In that case, as with a hidden owner or
    // none, the dialog is centred in the work area.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &over);
    const int w = box.right - box.left, h = box.bottom - box.top;
    int x = over.left + ((over.right - over.left) - w) / 2;
    int y = over.top + ((over.bottom - over.top) - h) / 2;
    // Kept inside the work area, its top left corner first.
    if (x + w > area.right) x = area.right - w;
    if (y + h > area.bottom) y = area.bottom - h;
    // The left and top tests must come last: a dialog 1200 wide in an area from 0 to 1000 gets x =
    // -200 from the right edge test, and this one brings it back to 0.
    if (x < area.left) x = area.left;
    if (y < area.top) y = area.top;
    return SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int32_t WINAPI ToolsComboAddString(HWND combo, const char* text) {
    return static_cast<int32_t>(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int32_t WINAPI ToolsListAddString(HWND list, const char* text) {
    return static_cast<int32_t>(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

// Compares bytes and so tells upper from lower case, which LB_FINDSTRINGEXACT does not. A null
// text gives -1, and so does a failed count, since LB_ERR is negative and the loop never runs.
int32_t WINAPI ToolsListFindString(HWND list, const char* text) {
    if (!text) return -1;
    const size_t n = std::strlen(text);
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    std::vector<char> item;
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT len = SendMessageA(list, LB_GETTEXTLEN, i, 0);
        if (len != static_cast<LRESULT>(n)) continue;
        // One byte more than the text, because LB_GETTEXT writes the terminator as well.
        item.assign(n + 1, '\0');
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        if (std::memcmp(item.data(), text, n) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t WINAPI ToolsPrepareName(char* name) {
    if (!name) return 0;
    ToolsStrTrim(name);
    // Rewriting in place works because no step writes more bytes than it reads, so out cannot pass
    // p. "my  file" with two blanks becomes "my_file" and gives 7.
    char* out = name;
    for (const char* p = name; *p;) {
        if (isSpace(static_cast<unsigned char>(*p))) {
            while (isSpace(static_cast<unsigned char>(*p))) ++p;
            *out++ = '_';
            continue;
        }
        const int len = charLen(p);
        for (int i = 0; i < len; ++i) *out++ = *p++;
    }
    *out = '\0';
    return static_cast<int32_t>(out - name);
}

int32_t WINAPI ToolsMessageBox(HINSTANCE instance, HWND owner, UINT textId, UINT captionId, const char* insert,
                               UINT style) {
    // A string that is missing or empty ends the call with 0 before any box is shown.
    const std::string text = loadString(instance, textId);
    if (text.empty()) return 0;
    // A caption id of 0 or a missing caption ends as a null pointer below, for which MessageBoxA
    // shows its own default title.
    const std::string caption = captionId ? loadString(instance, captionId) : std::string();
    const std::string message = expandMessage(text.c_str(), insert);
    return modalloop::Run(owner, modalloop::CancelledAnswer(style), [&] {
        return MessageBoxA(owner, message.c_str(), caption.empty() ? nullptr : caption.c_str(), style);
    });
}

BOOL WINAPI ToolsGetVersionText(HINSTANCE instance, char* buffer) {
    if (!buffer) return FALSE;
    // Emptied first, so that each later failure leaves a valid empty text. The buffer must hold
    // TOOLS_VERSION_TEXT_SIZE bytes.
    buffer[0] = '\0';
    char path[MAX_PATH];
    if (!GetModuleFileNameA(instance, path, sizeof path)) return FALSE;
    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &unused);
    if (size == 0) return FALSE;
    std::vector<char> info(size);
    if (!GetFileVersionInfoA(path, 0, size, info.data())) return FALSE;
    struct Translation {
        WORD language, codePage;
    };
    Translation* tr = nullptr;
    UINT len = 0;
    if (VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&tr), &len) &&
        len >= sizeof(Translation)) {
        char key[64];
        // Only the first translation is tried: language 0x0409 with code page 0x04b0 gives the key
        // \StringFileInfo\040904b0\FileVersion.
        wsprintfA(key, "\\StringFileInfo\\%04x%04x\\FileVersion", tr->language, tr->codePage);
        char* value = nullptr;
        if (VerQueryValueA(info.data(), key, reinterpret_cast<void**>(&value), &len) && value && len > 0) {
            ToolsStrCopyN(buffer, value, TOOLS_VERSION_TEXT_SIZE);
            return TRUE;
        }
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    if (VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &len) && fixed) {
        // Each half of the number packs two parts: 0x00020005 in the high half prints as "2.5" in
        // front of the two low ones.
        wsprintfA(buffer, "%u.%u.%u.%u", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                  HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
        return TRUE;
    }
    return FALSE;
}

int32_t WINAPI ToolsRunWizard(ToolsWizard* w) {
    if (!w || !w->pageTemplates || !w->pageProcs || w->pageCount <= 0) return 0;
    // A start page out of range begins the wizard at page 0.
    int32_t page = w->currentPage >= 0 && w->currentPage < w->pageCount ? w->currentPage : 0;
    while (page >= 0 && page < w->pageCount) {
        w->currentPage = page;
        w->nextPage = -1;  // a page that ends without choosing finishes the wizard
        // A quit that ends a page ends the wizard, as its Cancel does.
        const INT_PTR r = modalloop::Run(w->owner, INT_PTR{-1}, [&] {
            return DialogBoxParamA(w->instance, w->pageTemplates[page], w->owner, w->pageProcs[page],
                                   reinterpret_cast<LPARAM>(w));
        });
        // -1 is both DialogBoxParamA's failure and the answer for a quit. Any other value is
        // ignored: the page procedures steer through nextPage in the shared structure, and
        // w->result is theirs to set.
        if (r == -1) {
            w->result = 0;
            return 0;
        }
        page = w->nextPage;
    }
    return w->result;
}

}  // extern "C"
