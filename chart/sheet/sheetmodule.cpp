/*
 * Loads the sheet's texts from string resources, whole or cut into lines, with a missing resource
 * coming back as empty.
 */
#include "sheetmodule.h"

#include "clstring.h"

std::string SheetString(UINT id) {
    CString text;
    return text.LoadString(id) ? std::string(text, static_cast<size_t>(text.GetLength())) : std::string();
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
        // Empty pieces between line feeds are kept, so positions hold: "a\n\nb\n" gives "a", ""
        // and "b".
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}
