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
    char file_[MAX_PATH] = {};
    char title_[MAX_PATH] = {};
};
