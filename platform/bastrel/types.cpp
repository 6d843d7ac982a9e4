// The host's item types by name, its data types, its statement keywords and the form
// in which it keeps texts.
#include <cstring>
#include <string>

#include "kit.h"

using namespace bastrel;

namespace {

// A number and its text, the row shared by the three tables below. The searches go from the top
// and stop at the first match, so the order of rows counts where two could fit.
struct TypeName {
    LONG type;
    const char* name;
};

// Statements are named by their keyword; items that carry a name after their type
// name show a ':' there.
constexpr TypeName kTypeNames[] = {
    {1, "Form Window:"},        {2, "Table Window:"},      {3, "Child Table:"},        {4, "Data Field:"},
    {5, "Multiline Field:"},    {6, "Pushbutton:"},        {7, "Combo Box:"},          {8, "Check Box:"},
    {9, "Radio Button:"},       {10, "List Box:"},         {11, "Group Box:"},         {12, "Background Text:"},
    {13, "Picture:"},           {14, "Horizontal Scroll Bar:"}, {15, "Vertical Scroll Bar:"}, {16, "Line:"},
    {17, "Frame:"},             {18, "Option Button:"},    {19, "MDI Window:"},        {20, "Custom Control:"},
    {22, "Column:"},            {28, "Outline"},           {29, "Application Description:"},
    {37, "Boolean:"},           {58, "Date/Time:"},        {63, "Description:"},       {66, "Dialog Box:"},
    {70, "Actions"},            {100, "Window Variables"}, {103, "Receive String:"},   {114, "Contents"},
    {118, "Named Windows"},     {124, "Named Menus"},      {130, "Libraries"},         {131, "File Include:"},
    {134, "Internal Functions"}, {135, "Function:"},       {136, "Local variables"},   {137, "Parameters"},
    {138, "Returns"},           {154, "Long String:"},     {157, "Contents"},          {172, "Number:"},
    {173, "Message Actions"},   {174, "On"},               {188, "!"},                 {204, "Sql Handle:"},
    {206, "String:"},           {208, "System"},           {211, "Contents"},          {222, "User"},
    {223, "Variables"},         {234, "Window Handle:"},   {243, "Derived From"},      {244, "Classes"},
    {245, "Functional Class:"}, {246, "Form Window Class:"}, {247, "Table Window Class:"},
    {248, "Dialog Box Class:"}, {249, "MDI Window Class:"}, {250, "Data Field Class:"},
    {251, "Pushbutton Class:"}, {252, "Combo Box Class:"}, {253, "Check Box Class:"},  {254, "List Box Class:"},
    {255, "Radio Button Class:"}, {256, "Multiline Field Class:"}, {257, "Background Text Class:"},
    {258, "Picture Class:"},    {259, "Group Box Class:"}, {260, "Frame Class:"},      {262, "Class:"},
    {270, "Tool Bar"},          {273, "Child Table Window:"}, {274, "Table Window (Top Level):"},
    {278, "Window Functions"},  {279, "Functions"},        {281, "Static Variables"},
    {282, "Child Table Class:"}, {284, "Column Class:"},   {288, "Tool Bar Class:"},   {289, "Scroll Bar Class:"},
    {290, "Custom Control Class:"}, {300, "If"},           {301, "Else If"},           {302, "Else"},
    {303, "Call"},              {304, "Set"},              {305, "Return"},            {306, "While"},
    {307, "Loop"},              {308, "Break"},            {309, "Select Case"},       {310, "Case"},
    {311, "Default"},           {312, "When SqlError"},    {324, "General Window Class:"},
    {325, "Quest Class:"},      {326, "Line Class:"},      {327, "Option Button Class:"}, {413, "Dynalib:"},
    {456, "Class Object:"},     {457, "Assembly:"},        {476, "Form Window (Dialog Base):"},
    {477, "Table Window (Dialog Base):"}, {478, "MDI Window (Dialog Base):"}, {480, "On Message:"},
    {482, "Dialog Box (Modeless):"}, {483, "Grid Window:"},
};

// Longer keywords first, so that "Else If" is not taken for "Else".
constexpr TypeName kKeywords[] = {
    {301, "Else If"}, {312, "When SqlError"}, {309, "Select Case"}, {300, "If"},      {302, "Else"},
    {303, "Call"},    {304, "Set"},           {305, "Return"},      {306, "While"},   {307, "Loop"},
    {308, "Break"},   {310, "Case"},          {311, "Default"},     {174, "On"},
};

// Data types as they are written in code, without the ':' that the same numbers carry in
// kTypeNames: 172 is "Number" here and "Number:" there.
constexpr TypeName kDataTypes[] = {
    {37, "Boolean"},   {58, "Date/Time"}, {154, "Long String"},   {172, "Number"},
    {204, "Sql Handle"}, {206, "String"}, {234, "Window Handle"},
};

// Tells whether any open outline declares a class of this name, whatever its case. It goes down
// three levels: the children of the application, their sections, and the entries of those sections
// that have type 244, the "Classes" type. The caller must hold the model's lock, since the walk
// reads outlines and items throughout.
bool isClassName(Model& m, const char* name) {
    for (const auto& [handle, outline] : m.outlines) {
        const Item& application = m.items.at(outline.root);
        for (HostItem top : childrenOf(m, application))
            for (HostItem section : childrenOf(m, top))
                if (m.items.at(section).type == 244)
                    for (HostItem c : childrenOf(m, section))
                        if (sameNameNoCase(itemName(m.items.at(c).text), name)) return true;
    }
    return false;
}

}  // namespace

// Gives the name with its ':' where the table has one, so 4 gives "Data Field:". The way back is
// not unique: 114, 157 and 211 all give "Contents". An unknown number returns FALSE before name is
// touched.
extern "C" BOOL WINAPI BastrelTypeGetName(LONG type, HostString* name) {
    for (const TypeName& t : kTypeNames)
        if (t.type == type) return fillString(name, t.name);
    return FALSE;
}

// Finds the number for a type name in a fixed order: data types, then classes declared in the
// outlines, then item types. An earlier group wins, so if an outline has a class named "Picture"
// the answer is 261 and not 13. The first parameter is not used, and 0 means not found.
extern "C" LONG WINAPI BastrelQuery731(LONG, LPCSTR typeName) {
    if (!typeName || !*typeName) return 0;
    // This table is constant, so it is searched before the lock is taken. The comparison heeds
    // case, unlike the one for class names.
    for (const TypeName& t : kDataTypes)
        if (std::strcmp(t.name, typeName) == 0) return t.type;
    Model& m = model();
    std::lock_guard guard(m.lock);
    if (isClassName(m, typeName)) return 261;
    for (const TypeName& t : kTypeNames) {
        const std::string name = t.name;
        // The caller gives the name without its ':'. "Data Field" has 10 letters and is compared
        // with the first 10 of "Data Field:". Rows without a ':', such as "Outline" or the
        // statement keywords, cannot be found this way.
        if (name.back() == ':' && name.compare(0, name.size() - 1, typeName) == 0 &&
            std::strlen(typeName) == name.size() - 1)
            return t.type;
    }
    return 0;
}

// Splits a line of code into its statement type and the text after the keyword: "  Set  x = 1 "
// gives 304 and a new string "x = 1". The outline and the item are not used. A return of 0 leaves
// *type as it was.
extern "C" HostString WINAPI BastrelLineGetType(LPCSTR text, HostOutline, HostItem, LONG* type) {
    if (!text || !type) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    LONG found = 0;
    size_t used = 0;
    // The '!' needs no blank after it, so "!note" is 188 with the text "note".
    if (*p == '!') {
        found = 188;
        used = 1;
    } else {
        for (const TypeName& k : kKeywords) {
            const size_t n = std::strlen(k.name);
            // The keyword must be followed by a blank, a tab or the end of the line; otherwise
            // "Settings" would be read as "Set". Case counts.
            if (std::strncmp(p, k.name, n) == 0 && (p[n] == '\0' || p[n] == ' ' || p[n] == '\t')) {
                found = k.type;
                used = n;
                break;
            }
        }
    }
    if (!found) return 0;
    std::string rest = p + used;
    // With nothing but blanks left, find_first_not_of returns npos, and the whole rest is erased
    // instead.
    rest.erase(0, rest.find_first_not_of(" \t") == std::string::npos ? rest.size() : rest.find_first_not_of(" \t"));
    // On an empty rest npos + 1 wraps to 0, so the erase starts at the front and is harmless.
    rest.erase(rest.find_last_not_of(" \t") + 1);
    const HostString normalised = newString(rest);
    // The type is handed out only together with a string, so the caller never gets one without the
    // other.
    if (normalised) *type = found;
    return normalised;
}

// Makes every line end a single '\n' and drops the spaces before it: "a  \r\nb" becomes "a\nb".
// Tabs at the end of a line are kept.
extern "C" HostString WINAPI BastrelTextConvert(LPCSTR text) {
    if (!text) return 0;
    std::string converted;
    std::string line;
    for (const char* p = text;; ++p) {
        // The final '\0' counts as a line end too, so the last line is trimmed and added like the
        // others before the loop is left; it gets no '\n'.
        if (*p == '\r' || *p == '\n' || *p == '\0') {
            // For a line of spaces only, npos + 1 is 0 and the whole line goes.
            line.erase(line.find_last_not_of(' ') + 1);
            converted += line;
            line.clear();
            if (*p == '\0') break;
            // Steps over the '\n' of a "\r\n" pair, which would otherwise add a second, empty
            // line.
            if (*p == '\r' && p[1] == '\n') ++p;
            converted += '\n';
        } else {
            line += *p;
        }
    }
    return newString(converted);
}
