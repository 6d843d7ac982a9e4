// A system function replaced in one module's import table for as long as the object
// lives, so that a test sees the calls a library makes (the first refused attempt of a
// retry loop, say) as they happen, without any hook in the library itself.
#pragma once
#include <windows.h>

#include <cstring>

class ImportHook {
public:
    // module: the module whose calls are seen (any address inside it); dll and name: the
    // function replaced, as the module imports it; replacement: the function called instead.
    ImportHook(const void* addressInModule, const char* dll, const char* name, void* replacement) {
        HMODULE module = nullptr;
        if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                static_cast<const char*>(addressInModule), &module))
            return;
        HMODULE system = GetModuleHandleA(dll);
        original_ = system ? reinterpret_cast<void*>(GetProcAddress(system, name)) : nullptr;
        if (!original_) return;
        auto* base = reinterpret_cast<BYTE*>(module);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (!imports.VirtualAddress) return;
        for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             entry->Name; ++entry) {
            if (lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), dll) != 0) continue;
            for (auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk); thunk->u1.Function; ++thunk) {
                if (reinterpret_cast<void*>(thunk->u1.Function) != original_) continue;
                slot_ = reinterpret_cast<void**>(&thunk->u1.Function);
                put(replacement);
                return;
            }
        }
    }
    ~ImportHook() {
        if (slot_) put(original_);
    }
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;

    bool installed() const { return slot_ != nullptr; }
    // The system's own function, for the replacement to call.
    template <typename F>
    F original() const {
        return reinterpret_cast<F>(original_);
    }

private:
    void put(void* function) {
        DWORD old = 0;
        VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old);
        *slot_ = function;
        VirtualProtect(slot_, sizeof *slot_, old, &old);
    }
    void* original_ = nullptr;
    void** slot_ = nullptr;
};
