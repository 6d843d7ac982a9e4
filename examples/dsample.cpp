// A data-source plug-in for the sample hosts and the tests. Built twice from this
// source: dsample.dll exports all nine entries, dsformat.dll only "DSFormatVisualizer".
// Its formatter leaves a mark that shows through the host kit: the visualizer's
// property "FORMATTED" becomes the source's name, ":" and the visualizer's "ITEM".
#include <windows.h>

#include <string>

#include "bastrel.h"

namespace {

constexpr LONG kFormatted = 7301;

std::string textOf(HostString string) {
    const char* text = string ? BastrelStringLock(string, nullptr) : nullptr;
    return text ? text : "";
}

// The item's name: its text up to the first ':', '!', blank or tab.
std::string nameOf(HostOutline outline, HostItem item) {
    HostString text = 0;
    BastrelItemGetText(outline, item, 1, &text);
    std::string name = textOf(text);
    BastrelStringFree(text);
    return name.substr(0, name.find_first_of(":! \t"));
}

std::string propertyOf(HostOutline outline, HostItem item, const char* key) {
    HostString data = 0;
    BastrelItemGetData(outline, item, key, &data);
    std::string text = textOf(data);
    if (data) BastrelStringFree(data);
    return text;
}

void setProperty(HostOutline outline, HostItem item, const char* key, const std::string& text) {
    BastrelItemSetData(outline, item, key, text.c_str(), static_cast<LONG>(text.size() + 1));
}

}  // namespace

extern "C" LONG WINAPI DSFormatVisualizer(DWORD outline, DWORD visualizer, DWORD source, DWORD reserved) {
    // A visualizer marked "REENTER" makes the plug-in call the report control's hook
    // from inside the hook's own call, as a plug-in that edits the outline would
    // cause; the hook's answer is kept as "REENTERED".
    if (!propertyOf(outline, visualizer, "REENTER").empty()) {
        using Hook = LONG(WINAPI*)(DWORD, DWORD, LONG, LONG, LONG);
        HMODULE parvane = GetModuleHandleA("parvane.dll");
        const auto hook =
            parvane ? reinterpret_cast<Hook>(reinterpret_cast<void*>(GetProcAddress(parvane, "SWinPropNotifyItem")))
                    : nullptr;
        setProperty(outline, visualizer, "REENTERED",
                    hook ? std::to_string(hook(outline, visualizer, 0, 1, 0)) : std::string("none"));
    }
    std::string formatted = nameOf(outline, source) + ":" + propertyOf(outline, visualizer, "ITEM");
    if (reserved) formatted += " (reserved " + std::to_string(reserved) + ")";
    setProperty(outline, visualizer, "FORMATTED", formatted);
    return kFormatted;
}

// The other entries answer nothing here: no caller in the report writer uses them.
extern "C" LONG WINAPI DSEnumItems(DWORD, DWORD) { return 0; }
extern "C" LONG WINAPI DSEnumItemsItem(DWORD, DWORD) { return 0; }
extern "C" LONG WINAPI DSEnumCommands(DWORD, DWORD) { return 0; }
extern "C" LONG WINAPI DSEnumCommandsItem(DWORD, DWORD) { return 0; }
extern "C" LONG WINAPI DSEnumValues(DWORD, DWORD) { return 0; }
extern "C" LONG WINAPI DSEnumValuesItem(DWORD, DWORD) { return 0; }
extern "C" LONG WINAPI DSFormatCommander(DWORD, DWORD) { return 0; }
extern "C" LONG WINAPI DSIsValidVisualizer(DWORD, DWORD) { return 0; }
