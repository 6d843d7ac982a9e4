/*
 * Redirects a loaded module's calls by overwriting entries of its import address table. ImportSlot
 * finds the entry, write stores into it, and the two classes put a substitute in on construction
 * and the saved pointer back on destruction. The malloc substitute keeps its state in file
 * globals, so one FailingAllocation may live at a time; objects replacing the same import must end
 * in reverse order of creation.
 */
#include "failing_allocation.h"

#include <atomic>
#include <cstddef>
#include <cstring>

namespace {

using Malloc = void*(__cdecl*)(size_t);

Malloc g_malloc = nullptr;            // the library's own malloc, while replaced
std::atomic<DWORD> g_thread{0};       // the thread whose next allocation fails; 0 none
std::atomic<bool> g_struck{false};

void* __cdecl failingMalloc(size_t size) {
    DWORD thread = GetCurrentThreadId();
    // The exchange clears the target thread, so one allocation fails and the later ones reach the
    // library's own malloc.
    if (g_thread.load() == thread && g_thread.compare_exchange_strong(thread, 0)) {
        g_struck = true;
        return nullptr;
    }
    return g_malloc(size);
}

void write(void** slot, void* value) {
    DWORD was = 0;
    // The table's page may be read-only; without this the store would fault.
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, was, &was);
}

}  // namespace

void** ImportSlot(HMODULE module, const char* dll, const char* name) {
    auto* base = reinterpret_cast<BYTE*>(module);
    if (!base) return nullptr;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress) return nullptr;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), dll) != 0) continue;
        // Loading overwrites the FirstThunk entries with addresses, so names are read from the
        // parallel table and the same index picks the slot.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + (d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

FailingAllocation::FailingAllocation(HMODULE library) : slot_(ImportSlot(library, "msvcrt.dll", "malloc")) {
    if (!slot_) return;
    original_ = *slot_;
    // Set before the slot changes: failingMalloc may be called as soon as it is installed.
    g_malloc = reinterpret_cast<Malloc>(original_);
    g_struck = false;
    g_thread = GetCurrentThreadId();
    write(slot_, reinterpret_cast<void*>(&failingMalloc));
}

FailingAllocation::~FailingAllocation() {
    g_thread = 0;
    if (slot_) write(slot_, original_);
}

bool FailingAllocation::struck() const { return g_struck; }

ReplacedImport::ReplacedImport(HMODULE module, const char* dll, const char* name, void* with)
    : slot_(ImportSlot(module, dll, name)) {
    if (!slot_) return;
    original_ = *slot_;
    write(slot_, with);
}

ReplacedImport::~ReplacedImport() {
    if (slot_) write(slot_, original_);
}
