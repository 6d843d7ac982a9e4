#include "sheetmodule.h"

HINSTANCE SheetInstance() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&SheetInstance), &module);
    return module;
}

std::string SheetString(UINT id) {
    char text[1024] = {};
    const int n = LoadStringA(SheetInstance(), id, text, sizeof text);
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

std::vector<std::string> SheetStringList(UINT id) {
    std::vector<std::string> pieces;
    const std::string text = SheetString(id);
    if (text.empty()) return pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            if (start < text.size()) pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}
