// Helpers of the rich-text tests: the text of a document block, the names in a folder,
// a window whose clipboard rendering the test supplies, and a real rich-text reader
// (unrtf, a Linux program started through Wine) that turns a document into plain text.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// The document text of a rich-text document block (after its head).
std::string RtfText(HGLOBAL document);

// How every document begins, up to its font table's entries: the system's code page
// named.
std::string RtfOpening();

// The names of the files in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder);

// A hidden top-level window that answers WM_RENDERFORMAT by calling render with the
// format.
class RenderWindow {
public:
    RenderWindow();
    ~RenderWindow();
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;
    HWND hwnd() const { return window_; }
    std::function<void(UINT format)> render;
    int renders = 0;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
};

// The clipboard's data of a format as a text (empty when there is none).
std::string ClipboardText(UINT format);

// The plain text that unrtf reads from a rich-text file. available is false (with the
// reason in text) when the reader cannot be run here: not under Wine, or unrtf is not
// installed (scripts/setup installs it); a test that reads back fails then, rather than
// passing with nothing checked.
struct ReaderResult {
    bool available = false;
    std::string text;
};
ReaderResult ReadWithUnrtf(const std::string& rtfPath);
// The Unix path of a Windows path, through Wine's own conversion; empty elsewhere.
std::string UnixPath(const std::string& windowsPath);
