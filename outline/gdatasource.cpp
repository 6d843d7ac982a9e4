/*
 * Loads the plug-in library named by a data-source window's outline item and calls its visualizer
 * formatter. Attach leads to LoadDataSource, which fills the library handle, the entry table and
 * the loaded flag; unload clears all three together. FormatVisualizer depends on that table and
 * gives 0 while it is empty.
 */
#include "gdatasource.h"

#include "gwired.h"

namespace {

enum : LONG { kPartLibrary = 455 };

// The plug-in's formatter: four 32-bit words, removed by the callee.
using FormatVisualizerEntry = LONG(WINAPI*)(DWORD outline, DWORD visualizer, DWORD source, DWORD reserved);

}  // namespace

// The order must match the Entry enumeration, since one index serves both the names and m_entries.
const char* const CGDataSourceWindow::kEntryNames[kEntryCount] = {
    "DSEnumItems",  "DSEnumItemsItem",    "DSEnumCommands",    "DSEnumCommandsItem",  "DSEnumValues",
    "DSEnumValuesItem", "DSFormatVisualizer", "DSFormatCommander", "DSIsValidVisualizer",
};

CGDataSourceWindow::~CGDataSourceWindow() { unload(); }

void CGDataSourceWindow::unload() {
    if (m_library) FreeLibrary(m_library);
    m_library = nullptr;
    m_loaded = 0;
    // The addresses point into the library just released, so none may stay callable.
    for (FARPROC& entry : m_entries) entry = nullptr;
}

int CGDataSourceWindow::Attach(HostOutline outline, HostItem item) { return LoadDataSource(outline, item); }

int CGDataSourceWindow::LoadDataSource(HostOutline outline, HostItem item) {
    // Kept before the base attach, which may replace both members.
    const HostOutline oldOutline = m_outline;
    const HostItem oldItem = m_item;
    if (!CGWindow::Attach(outline, item)) return 0;
    if (m_loaded) {
        if (oldOutline == m_outline && oldItem == m_item) return 1;
        // Another window names another library: the entries of the old one must not
        // serve it.
        unload();
    }
    m_libraryName.Empty();
    if (!GetChildText(kPartLibrary, m_libraryName) || m_libraryName.IsEmpty()) return 0;
    HMODULE library = LoadLibraryA(m_libraryName);
    if (!library) return 0;
    m_library = library;
    for (int e = 0; e < kEntryCount; ++e) m_entries[e] = GetProcAddress(m_library, kEntryNames[e]);
    // Set even if some entries are null, so callers must test the entry they need.
    m_loaded = 1;
    return 1;
}

LONG CGDataSourceWindow::FormatVisualizer(const CGWiredVisualizer& visualizer) const {
    const auto format = reinterpret_cast<FormatVisualizerEntry>(reinterpret_cast<void*>(m_entries[kFormatVisualizer]));
    if (!format) return 0;
    return format(m_outline, visualizer.GetItem(), m_item, 0);
}
