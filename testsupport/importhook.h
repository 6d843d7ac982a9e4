// A system function replaced in one module's import table for as long as the object
// lives, so that a test sees the calls a library makes (the first refused attempt of a
// retry loop, say) as they happen, without any hook in the library itself.
#pragma once
#include <windows.h>

#include <cstring>
#include <vector>

class ImportHook {
public:
    // module: the module whose calls are seen (any address inside it); dll and name: the
    // function replaced, as the module imports it; replacement: the function called instead.
    ImportHook(const void* addressInModule, const char* dll, const char* name, void* replacement)
        : ImportHook(ModuleOf(addressInModule), dll, name, replacement) {}
    // The same for a module given by its handle (a library the test loaded by name).
    ImportHook(HMODULE module, const char* dll, const char* name, void* replacement) {
        if (!module) return;
        auto* base = reinterpret_cast<BYTE*>(module);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (!imports.VirtualAddress) return;
        for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             entry->Name; ++entry) {
            if (lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), dll) != 0 || !entry->OriginalFirstThunk)
                continue;
            // Found by the name the module imports it by (the bound address may be another
            // library's that the system forwards to), in every descriptor of the library.
            auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
            auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++thunk) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
                const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) != 0) continue;
                if (!original_) original_ = reinterpret_cast<void*>(thunk->u1.Function);
                slots_.push_back(reinterpret_cast<void**>(&thunk->u1.Function));
                put(slots_.back(), replacement);
            }
        }
    }
    ~ImportHook() {
        for (void** slot : slots_) put(slot, original_);
    }
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;

    bool installed() const { return !slots_.empty(); }
    // The system's own function, for the replacement to call.
    template <typename F>
    F original() const {
        return reinterpret_cast<F>(original_);
    }

private:
    static HMODULE ModuleOf(const void* address) {
        HMODULE module = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<const char*>(address), &module);
        return module;
    }
    static void put(void** slot, void* function) {
        DWORD old = 0;
        VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
        *slot = function;
        VirtualProtect(slot, sizeof *slot, old, &old);
    }
    void* original_ = nullptr;
    std::vector<void**> slots_;
};
