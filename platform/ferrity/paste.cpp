// Objects made from picture files, named by the caller or chosen by the user.
#include "registry.h"
#include "modalloop.h"

#include <commdlg.h>

#include <string>
#include <vector>

namespace {

// Pairs of label and pattern, each ended by a zero byte. The literal's own terminator supplies the
// second zero that ends the list.
constexpr char fileFilter[] =
    "Pictures (*.bmp;*.dib;*.wmf;*.emf)\0*.bmp;*.dib;*.wmf;*.emf\0All Files (*.*)\0*.*\0";
constexpr char dialogTitle[] = "Paste From";

bool chooseFile(HWND owner, std::string& chosen) {
    // Must start empty, because the dialog takes its contents as the initial file name.
    char path[MAX_PATH] = "";
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = fileFilter;
    request.nFilterIndex = 1;
    request.lpstrFile = path;
    request.nMaxFile = sizeof path;
    request.lpstrTitle = dialogTitle;
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // When the user cancels, chosen keeps its old value.
    if (!modalloop::Run(owner, FALSE, [&] { return GetOpenFileNameA(&request); })) return false;
    chosen = path;
    return true;
}

picture::PicturePtr load(const char* path) {
    std::vector<uint8_t> bytes;
    return picture::readFile(path, bytes) ? picture::fromFile(std::move(bytes)) : nullptr;
}

}  // namespace

extern "C" {

GoomObject WINAPI GoomPasteFrom(HWND window, GoomClient client, LPCSTR fileName) {
    // Checked before anything else, so no dialog opens for an unknown client.
    if (!ferrity::clientExists(client)) return 0;
    // A named file fails silently: load gives null and addObject turns that into 0. Only a file
    // chosen in the dialog brings up a message.
    if (fileName && *fileName) return ferrity::addObject(client, load(fileName));

    std::string chosen;
    if (!chooseFile(window, chosen)) return 0;
    picture::PicturePtr picture = load(chosen.c_str());
    if (!picture) {
        const std::string text = "Unable to use " + chosen + " as a picture.";
        modalloop::Run(window, IDOK,
                       [&] { return MessageBoxA(window, text.c_str(), dialogTitle, MB_OK | MB_ICONEXCLAMATION); });
        return 0;
    }
    // The client may have gone while the dialog was open; addObject looks again and then gives 0.
    return ferrity::addObject(client, std::move(picture));
}

}  // extern "C"
