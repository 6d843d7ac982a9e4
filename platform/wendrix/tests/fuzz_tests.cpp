// Random and damaged texts given to the text routines, the date and number pictures and
// the stored picture forms, under the program's code page (and, through the run of
// dbcs_tests, under code page 932). Every text ends right before a page that cannot be
// read, so that reading past its terminator faults. No case may fault; what is written
// must fit its buffer; a number written in the default or currency form reads back;
// a stored form reads back as the picture it was made from.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "faultguard.h"
#include "fuzzcase.h"
#include "wendrix.h"

namespace {

using Rng = std::mt19937;

int below(Rng& g, int n) { return static_cast<int>(g() % static_cast<uint32_t>(n)); }

// A byte other than the terminator, often one that leads a double-byte character
// under code page 932.
char anyByte(Rng& g) {
    static const unsigned char leads[] = {0x81, 0x83, 0x8C, 0x94, 0x95, 0x9F, 0xE0, 0xE2, 0xEF, 0xFC};
    if (below(g, 3) == 0) return static_cast<char>(leads[below(g, sizeof leads)]);
    return static_cast<char>(1 + below(g, 255));
}

// Pieces joined at random, with stray bytes between them and, often, a lone lead byte
// at the end.
std::string compose(Rng& g, const std::vector<const char*>& pieces, int most) {
    std::string s;
    const int n = below(g, most + 1);
    for (int i = 0; i < n; ++i) {
        if (below(g, 5) == 0) s += anyByte(g);
        else s += pieces[below(g, static_cast<int>(pieces.size()))];
    }
    if (below(g, 3) == 0) s += static_cast<char>(below(g, 2) ? 0x81 : 0xE2);
    return s;
}

const std::vector<const char*> kDatePieces = {
    "d", "dd", "ddd", "dddd", "M", "MM", "MMM", "MMMM", "y", "yy", "yyyy", "h", "hh", "hhhh", "m", "mm", "mmm",
    "mmmmmm", "s", "ss", "AMPM", "/", ":", " ", ",", "-", ".", "'", "\"", "\\", "'at'", "''", "L", "S", "T",
    "\x94\x4E", "\x95\x5C", "\xEF" "d", "\x81", "\xE2"};
const std::vector<const char*> kNumberPieces = {
    "#", "0", "0", "#,##0", ",", ".", ".00", "$", "E+0", "E-00", "e+0", "%E_0%", "%e_0%", "\"x\"", "'y'", "\\c",
    "-", "(", ")", " ", "%", "\x83\x45", "\x81", "\xEF", "E", "1"};
const std::vector<const char*> kTextPieces = {
    "0", "1", "12", "2024", "31", "9999999", ".", ",", "-", "+", "(", ")", "$", "/", ":", " ", "\t", "AM", "PM",
    "Jan", "January", "Mon", "E", "e", "E+", "1E99", "\x94\x4E", "\x8C\x8E", "\x93\xFA", "\x95\x5C", "\x81", "\xE2"};

// A text as C source, for failure messages.
std::string quoted(const char* s) {
    if (!s) return "null";
    std::string q = "\"";
    for (; *s; ++s) {
        const auto c = static_cast<unsigned char>(*s);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            q += static_cast<char>(c);
        } else {
            char hex[12];
            std::snprintf(hex, sizeof hex, "\\x%02X\"\"", c);
            q += hex;
        }
    }
    return q + "\"";
}

// What one case does; the fields say what went wrong, for the failure message.
struct Case {
    Rng g;
    EdgeText* edges;  // four texts placed at page ends
    std::string problem;
    std::string step;  // the call under way and its texts

    void at(const char* call, const char* a, const char* b = nullptr, const char* c = nullptr) {
        step = call;
        for (const char* text : {a, b, c})
            if (text || text == a) step.append(" ").append(quoted(text));
    }

    void fail(const std::string& what) {
        if (problem.empty()) problem = what;
    }
    // The output of a formatting: NUL within the buffer, empty when it failed.
    void checkOutput(const char* out, int size, BOOL ok, const char* what) {
        const size_t n = strnlen(out, static_cast<size_t>(size));
        if (n >= static_cast<size_t>(size)) fail(std::string(what) + ": output not ended within its buffer");
        else if (!ok && n != 0) fail(std::string(what) + ": failed but left text");
    }

    void texts() {
        const char* t = edges[0].place(compose(g, kTextPieces, 8));
        const char* sought = edges[1].place(compose(g, kTextPieces, 2));
        at("text routines", t, sought);
        ToolsStrLen(t);
        char buf[24];
        const int32_t size = 1 + below(g, sizeof buf);
        const int32_t copied = ToolsStrCopyN(buf, t, size);
        if (copied > size - 1 || buf[copied] != '\0') fail("ToolsStrCopyN overran its buffer");
        ToolsStrChr(t, below(g, 2) ? static_cast<unsigned char>(anyByte(g)) : 0x8140 + below(g, 64));
        ToolsStrFindAny(t, sought);
        int32_t start = 0;
        ToolsStrToken(t, sought, &start);
        ToolsStrSkipSpace(t);
        ToolsSkipBlanks(t);
        ToolsCharSize(t);
        ToolsCharCode(t);
        if (const size_t n = std::strlen(t)) {
            ToolsCharSize(t + n - 1);
            ToolsCharCode(t + n - 1);
        }
        char* own = const_cast<char*>(edges[2].place(t));
        ToolsStrTrim(own);
        own = const_cast<char*>(edges[2].place(t));
        ToolsPrepareName(own);
    }

    ToolsPictureRequest request() {
        ToolsPictureRequest r;
        ToolsPictureInit(&r);
        return r;
    }

    void dates() {
        const char* p1 = edges[0].place(compose(g, kDatePieces, 6));
        const char* p2 = below(g, 2) ? edges[1].place(compose(g, kDatePieces, 4)) : nullptr;
        ToolsIsDatePicture(p1);
        ToolsPictureRequest r = request();
        r.kind = static_cast<int16_t>(1 + below(g, 3));
        r.picture1 = below(g, 6) ? p1 : nullptr;
        r.picture2 = p2;
        r.flags = (below(g, 2) ? TOOLS_PICF_STRICT : 0) | (below(g, 2) ? TOOLS_PICF_WHOLE : 0);
        r.dateForm = static_cast<int16_t>(below(g, 4));
        r.text = edges[2].place(compose(g, kTextPieces, 8));
        at("ToolsPictureParseDate", r.picture1, r.picture2, r.text);
        ToolsPictureParseDate(&r);
        at("ToolsPictureFormatDate", r.picture1, r.picture2);

        char out[80];
        const int size = 1 + below(g, sizeof out);
        r.output = out;
        r.outputSize = size;
        r.date = DateTimeRecord{1 + below(g, 12), 1 + below(g, 28), 1 + below(g, 9999), below(g, 24), below(g, 60),
                                below(g, 60), below(g, 1000000)};
        checkOutput(out, size, ToolsPictureFormatDate(&r), "ToolsPictureFormatDate");
    }

    // A number, usually of a few digits, sometimes near the ends of the range.
    void randomNumber(unsigned char* cell) {
        std::string digits = below(g, 2) ? "-" : "";
        const int n = 1 + below(g, below(g, 4) ? 8 : 22);
        for (int i = 0; i < n; ++i) digits += static_cast<char>('0' + below(g, 10));
        if (below(g, 3) == 0) digits.append(".").append(std::to_string(below(g, 1000)));
        if (below(g, 3) == 0) digits.append("E").append(std::to_string(below(g, 200) - 100));
        if (!ToolsNumFromText(cell, digits.c_str())) ToolsNumFromLong(cell, below(g, 100000));
    }

    void numbers() {
        const char* picture = edges[0].place(below(g, 8) == 0 ? (below(g, 2) ? "$" : "E")
                                                             : compose(g, kNumberPieces, 6));
        ToolsPictureRequest r = request();
        r.picture1 = picture;
        at("ToolsPictureFormatNumber", picture);
        ToolsIsNumberPicture(&r);
        r.kind = below(g, 3) ? TOOLS_PIC_NUMBER_PICTURE : TOOLS_PIC_NUMBER;
        randomNumber(r.number);
        char out[TOOLS_PICTURE_TEXT_SIZE];
        const int size = below(g, 2) ? TOOLS_PICTURE_TEXT_SIZE : 1 + below(g, 40);
        r.output = out;
        r.outputSize = size;
        const BOOL ok = ToolsPictureFormatNumber(&r);
        checkOutput(out, size, ok, "ToolsPictureFormatNumber");
        // The default and the currency forms read back.
        const bool plain = r.kind == TOOLS_PIC_NUMBER || std::strcmp(picture, "$") == 0 ||
                           std::strcmp(picture, "E") == 0 || picture[0] == '\0';
        if (ok && plain && problem.empty()) {
            ToolsPictureRequest back = request();
            back.text = edges[1].place(out);
            if (!ToolsPictureParseNumber(&back))
                fail(std::string("a number written as \"") + out + "\" by \"" + picture + "\" does not read back");
        }
        // Any text: read, and what was read is written again.
        ToolsPictureRequest read = request();
        read.text = edges[2].place(compose(g, kTextPieces, 8));
        read.valueMode = below(g, 4) ? TOOLS_VALUE_CELL : TOOLS_VALUE_DOUBLE;
        at("ToolsPictureParseNumber", read.text);
        if (ToolsPictureParseNumber(&read)) {
            read.kind = TOOLS_PIC_NUMBER;
            read.output = out;
            read.outputSize = sizeof out;
            if (!ToolsPictureFormatNumber(&read)) fail(std::string("\"") + read.text + "\" reads but cannot be written");
        }
    }

    void storedForms() {
        // A picture made stored, and stored forms damaged at random.
        const std::string picture = below(g, 2) ? compose(g, kNumberPieces, 8) : compose(g, kDatePieces, 8);
        char stored[TOOLS_PICTURE_SIZE + 8];
        char back[TOOLS_PICTURE_SIZE + 8];
        const char* source = edges[0].place(picture);
        at("ToolsPictureForFile", source);
        ToolsPictureForFile(stored, source);
        if (strnlen(stored, sizeof stored) >= TOOLS_PICTURE_SIZE) fail("ToolsPictureForFile overran its buffer");
        if (stored[0] == '\x02' && !ToolsNumberPictureFromFile(back, stored))
            fail("a stored number picture does not read back");
        if (stored[0] == '\x01' && !ToolsDatePictureFromFile(back, stored))
            fail("a stored date picture does not read back");
        std::string damaged = stored;
        for (int k = below(g, 4); k > 0 && !damaged.empty(); --k) damaged[below(g, static_cast<int>(damaged.size()))] = anyByte(g);
        if (below(g, 3) == 0) damaged = std::string(below(g, 2) ? "\x01" : "\x02") + damaged;
        if (below(g, 3) == 0) damaged += '\x81';
        const char* text = edges[1].place(damaged);
        at("stored picture read", text);
        ToolsIsDatePictureText(text);
        ToolsDatePictureFromFile(back, text);
        if (strnlen(back, sizeof back) >= TOOLS_PICTURE_SIZE) fail("ToolsDatePictureFromFile overran its buffer");
        ToolsNumberPictureFromFile(back, text);
        if (strnlen(back, sizeof back) >= TOOLS_PICTURE_SIZE) fail("ToolsNumberPictureFromFile overran its buffer");
    }

    void operator()() {
        texts();
        dates();
        numbers();
        storedForms();
    }
};

TEST(Fuzz, TextsPicturesAndStoredForms) {
    FuzzRun fuzz("wendrix texts and pictures", 4000, 20261212);
    EdgeText edges[4];
    FaultGuard guard;
    int failures = 0;
    for (int i = fuzz.first; i <= fuzz.last && failures < 10; ++i) {
        Case c{fuzz.generator(i), edges, {}, {}};
        const DWORD fault = GuardedCall(c);
        if (fault) {
            ADD_FAILURE() << "fault 0x" << std::hex << fault << std::dec << " (" << FaultPlace() << ") in " << c.step << " at "
                          << fuzz.repeat(i);
            break;  // the library's state is not to be trusted after a fault
        }
        if (!c.problem.empty()) {
            ADD_FAILURE() << c.problem << " at " << fuzz.repeat(i);
            ++failures;
        }
    }
}

}  // namespace
