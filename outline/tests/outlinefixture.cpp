/*
 * Turns indented text into a host outline for the tests, writes an outline back as text, and finds
 * items in it by path. All of it works on the fixture's one outline: building again closes the
 * outline held before, so items found earlier must be looked up again. A search steps down from
 * the application item, one path segment for each level.
 */
#include "outlinefixture.h"
#include "bastreltest.h"

#include <cctype>
#include <sstream>

// Two blanks of indent make one level; a type code comes first, then the text, then the parts as
// |number=value. cTopForm names the undefined cMissing before cMidForm, and cLoopA and cLoopB name
// each other; DerivedClasses rests on both.
const char* const kSampleOutline =
    "29 Sample App |471=target.exe,-x,3,4,yes,Y\n"
    "  130\n"
    "    131 vtdos.apl\n"
    "  134\n"
    "    135 fnSum\n"
    "      137\n"
    "        172 nA\n"
    "      138\n"
    "        172\n"
    "      136\n"
    "        206 sLocal\n"
    "      281\n"
    "        172 nStatic\n"
    "        206 sLocal2\n"
    "      70\n"
    "        300 nA > 0\n"
    "          305 nA\n"
    "        305 0\n"
    "    135 fnEmpty\n"
    "      70\n"
    "  208\n"
    "    172 MAX_ROWS = 100\n"
    "  222\n"
    "    206 APP_NAME = 'Sample'\n"
    "  223\n"
    "    172 nCount\n"
    "  244\n"
    "    246 cBaseForm\n"
    "      279\n"
    "    246 cMidForm\n"
    "      243\n"
    "        262 cBaseForm\n"
    "    246 cTopForm\n"
    "      243\n"
    "        262 cMissing\n"
    "        262 cMidForm\n"
    "    246 cLoopA\n"
    "      243\n"
    "        262 cLoopB\n"
    "    246 cLoopB\n"
    "      243\n"
    "        262 cLoopA\n"
    "  1 frmMain |287=cTopForm\n"
    "    114\n"
    "      4 dfName |56=20 |57=Number |229=0.25\" |230=0.5\" |233=1.5\" |235=2\"\n"
    "      6 pbOk\n"
    "    270\n"
    "      114\n"
    "        8 cbFlag\n"
    "        4 dfName\n"
    "    278\n"
    "      135 fnHelper\n"
    "    173\n"
    "      174 SAM_Create\n"
    "        303 SalDisableWindow( pbOk )\n";

void OutlineFixture::Build(const char* text) {
    if (outline) BastrelOutlineClose(outline);
    outline = BastrelTestOutlineFromText(text);
    ASSERT_NE(outline, 0u) << text;
}

std::string OutlineFixture::Dump() const {
    HostString text = 0;
    EXPECT_TRUE(BastrelTestOutlineDump(outline, &text));
    std::string dumped = BastrelStringLock(text, nullptr) ? BastrelStringLock(text, nullptr) : "";
    // Frees the host string only after its characters have been copied into dumped.
    BastrelStringFree(text);
    return dumped;
}

HostItem OutlineFixture::Find(const std::string& path) const {
    HostItem at = BastrelItemGetFirstChild(outline, BastrelOutlineGetRoot(outline));
    std::istringstream segments(path);
    std::string segment;
    while (at && std::getline(segments, segment, '/')) {
        // A leading digit makes the segment a type code, so an item whose name starts with a digit
        // cannot be reached by name. Names are compared with regard to case.
        const bool byType = !segment.empty() && std::isdigit(static_cast<unsigned char>(segment[0]));
        HostItem child = BastrelItemGetFirstChild(outline, at);
        for (; child; child = BastrelItemGetNextSibling(outline, child)) {
            if (byType) {
                if (BastrelItemGetType(outline, child) == std::stol(segment)) break;
                continue;
            }
            HostString text = 0;
            BastrelItemGetText(outline, child, 1, &text);
            const std::string name = BastrelStringLock(text, nullptr);
            BastrelStringFree(text);
            if (name == segment) break;
        }
        // With no match child is 0, which ends the descent; the miss is then reported as a failure
        // that does not stop the test, and 0 is returned.
        at = child;
    }
    EXPECT_NE(at, 0u) << path;
    return at;
}
