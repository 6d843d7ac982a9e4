// The file dialog of the class library: Open and Save As over the platform's common
// dialogs. Filters are written with "|" between their parts ("Reports (*.hvl)|*.hvl||");
// the caller may set m_ofn (a template, a hook, flags) before DoModal.
#pragma once
#include <windows.h>

#include <commdlg.h>

#include <string>

#include "clstring.h"

// A "|" filter in the common dialogs' form: each piece ended by a zero, blanks around
// the pieces dropped, the list ended by a second zero; empty for an empty filter.
std::string ClFileFilter(const char* filter);

// The name and folder a file dialog starts with. The system's dialog takes a path only
// under MAX_PATH whole (longer ones break it): a name that does not fit so, with the
// folder it starts in, gives its file name alone, in its own folder when that fits,
// else in no folder given; a file name that is too long itself gives none.
struct ClFileDialogStart {
    std::string name;
    std::string folder;
};
ClFileDialogStart ClFileDialogStartOf(const char* name, const char* folder);

class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                HWND parent = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK when a file was chosen, IDCANCEL otherwise.
    int DoModal();
    // The chosen path, its file name and the name without its extension.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileTitle() const;

    OPENFILENAMEA m_ofn = {};

private:
    BOOL open_;
    std::string filter_;
    std::string defaultExt_;
    std::string startName_;    // the name given, whole
    std::string startFolder_;  // the folder the dialog starts in, as made to fit
    char file_[MAX_PATH] = {};
    char title_[MAX_PATH] = {};
};
