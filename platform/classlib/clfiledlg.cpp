/*
 * Shows the Windows Open and Save As dialogs and hands back the chosen path. The constructor
 * points m_ofn at strings and buffers inside the object, so these must stay in place while the
 * dialog runs. DoModal fits the starting name and folder to the path limit through
 * ClFileDialogStartOf, and the getters afterwards take their answers from file_.
 */
#include "clfiledlg.h"

#include <cstring>

#include "modalloop.h"

std::string ClFileFilter(const char* filter) {
    // "a | b|c|d||" becomes "a\0b\0c\0d\0\0": each piece without the blanks around it
    // (a blank before a pattern would make the common dialog match no file).
    std::string pieces;
    const char* p = filter;
    while (*p) {
        const char* end = std::strchr(p, '|');
        if (!end) end = p + std::strlen(p);
        const char* first = p;
        const char* last = end;
        while (first < last && (*first == ' ' || *first == '\t')) ++first;
        while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
        // An empty piece ends the list, as the "||" at its end does.
        if (first == last) break;
        pieces.append(first, last);
        pieces.push_back('\0');
        p = *end ? end + 1 : end;
    }
    if (pieces.empty()) return pieces;
    pieces.push_back('\0');
    return pieces;
}

// Tries starting points from fullest to poorest: name and folder as given, the bare name in its
// own folder, the bare name alone, then nothing. Whole parts are dropped, so a path is not cut in
// the middle.
ClFileDialogStart ClFileDialogStartOf(const char* name, const char* folder) {
    const std::string given = name ? name : "";
    const std::string start = folder ? folder : "";
    const size_t slash = given.find_last_of("\\/");
    const bool hasFolder = slash != std::string::npos || (given.size() > 1 && given[1] == ':');
    // MAX_PATH counts the terminating zero, so a path may have at most 259 characters.
    const auto fits = [](const std::string& path) { return path.size() < MAX_PATH; };
    const auto joined = [](const std::string& in, const std::string& file) {
        if (in.empty()) return file;
        return in + (in.back() == '\\' || in.back() == '/' ? "" : "\\") + file;
    };
    // A name with its own folder or drive is measured alone, since the starting folder is not put
    // before it.
    if (fits(hasFolder ? given : joined(start, given)) && fits(start)) return {given, start};
    const std::string base = slash == std::string::npos ? given : given.substr(slash + 1);
    std::string own = start;
    // For "C:\a.txt" the slash is at 2 and is kept, giving "C:\", because "C:" alone means the
    // current folder of that drive. "C:\dir\a.txt" gives "C:\dir".
    if (slash != std::string::npos) own = given.substr(0, slash == 2 && given[1] == ':' ? slash + 1 : slash);
    if (fits(own) && fits(joined(own, base))) return {base, own};
    if (fits(base)) return {base, std::string()};
    return {};
}

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, HWND parent)
    : open_(openFileDialog) {
    if (filter) filter_ = ClFileFilter(filter);
    if (defaultExt) defaultExt_ = defaultExt;
    if (fileName) {
        startName_ = fileName;
        // This copy may be cut to the buffer; startName_ keeps the full name for DoModal to
        // shorten properly.
        lstrcpynA(file_, fileName, sizeof file_);
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = parent;
    m_ofn.lpstrFilter = filter_.empty() ? nullptr : filter_.c_str();
    m_ofn.lpstrFile = file_;
    m_ofn.nMaxFile = sizeof file_;
    m_ofn.lpstrFileTitle = title_;
    m_ofn.nMaxFileTitle = sizeof title_;
    m_ofn.lpstrDefExt = defaultExt_.empty() ? nullptr : defaultExt_.c_str();
    m_ofn.Flags = flags | OFN_EXPLORER;
}

int CFileDialog::DoModal() {
    // What the dialog starts with is made to fit only now: the caller may have set its
    // folder meanwhile.
    ClFileDialogStart start = ClFileDialogStartOf(startName_.c_str(), m_ofn.lpstrInitialDir);
    // Each run starts again from the constructor's name, not from the previous choice.
    lstrcpynA(file_, start.name.c_str(), sizeof file_);
    if (m_ofn.lpstrInitialDir || !start.folder.empty()) {
        startFolder_ = std::move(start.folder);
        m_ofn.lpstrInitialDir = startFolder_.empty() ? nullptr : startFolder_.c_str();
    }
    const BOOL chosen = modalloop::Run(m_ofn.hwndOwner, FALSE, [&] {
        return open_ ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
    });
    // IDCANCEL also stands for a dialog that could not be shown, as the Windows calls return zero
    // for both.
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(file_); }

CString CFileDialog::GetFileName() const {
    const char* slash = strrchr(file_, '\\');
    return CString(slash ? slash + 1 : file_);
}

CString CFileDialog::GetFileTitle() const {
    const CString file = GetFileName();
    std::string name = static_cast<const char*>(file);
    // Only the last extension goes: "report.final.txt" gives "report.final".
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return CString(name.c_str());
}
