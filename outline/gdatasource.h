// The data-source window of a generated form: attaching it to its outline item loads
// the plug-in library that the window names and binds the plug-in's nine entries by
// name; the library is held for the life of the object.
#pragma once
#include "gcontainer.h"

class CGWiredVisualizer;

class CGDataSourceWindow : public CGChildWindow {
public:
    // The entries in the order they are kept.
    enum Entry {
        kEnumItems,
        kEnumItemsItem,
        kEnumCommands,
        kEnumCommandsItem,
        kEnumValues,
        kEnumValuesItem,
        kFormatVisualizer,
        kFormatCommander,
        kIsValidVisualizer,
        kEntryCount
    };
    static const char* const kEntryNames[kEntryCount];

    CGDataSourceWindow() = default;
    // The object owns its library: it is not copied.
    CGDataSourceWindow(const CGDataSourceWindow&) = delete;
    CGDataSourceWindow& operator=(const CGDataSourceWindow&) = delete;
    ~CGDataSourceWindow() override;

    // The attach: the window's type test, then the library named by part 455 loaded
    // once and its entries bound (a missing entry stays null). Attached again to the
    // same item it keeps what it has; to another item it lets the old library go and
    // loads that item's.
    int Attach(HostOutline outline, HostItem item) override;
    int LoadDataSource(HostOutline outline, HostItem item);
    // The plug-in's "DSFormatVisualizer" (outline, visualizer, this window, 0) and its
    // result as it comes; 0 when the entry is not bound.
    LONG FormatVisualizer(const CGWiredVisualizer& visualizer) const;

    FARPROC GetEntry(Entry entry) const { return entry < kEntryCount ? m_entries[entry] : nullptr; }
    HMODULE GetLibrary() const { return m_library; }
    const CHostString& GetLibraryName() const { return m_libraryName; }

private:
    void unload();

    CHostString m_libraryName;
    HMODULE m_library = nullptr;
    DWORD m_loaded = 0;
    FARPROC m_entries[kEntryCount] = {};
};
#if defined(__i386__)
static_assert(sizeof(CGDataSourceWindow) == 80, "the child window, the name, the library, the flag, nine entries");
#endif
