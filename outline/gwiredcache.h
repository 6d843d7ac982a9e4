// What one change of the wiring learns of its source's generated functions once and
// then keeps up to date as lines are written, so that wiring each window of a form
// does not read the whole form again: the lines filed by the window names they use,
// the lines that searches for the writer's markers and branches found, the largest
// owner mark, and the data items the form's visualizers show. It lives as long as the
// change (CGWiredSource::changeWhole); lines deleted or given other texts make it
// forget what it learnt of lines, which is then read again when next asked for.
#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "actionblock.h"
#include "gcode.h"
#include "gwiredlines.h"

// Whether the lines of the function are searched for the windows they use (a generated
// function that names windows), and whether its Set lines assign windows.
bool NamesWindows(CGFunction& function, bool* assigning);

class CGWiringCache : public CGLineObserver {
public:
    CGWiringCache(HostOutline outline, HostItem source);
    ~CGWiringCache() override;

    // The cache of the change in progress on this thread when it serves that source.
    static CGWiringCache* For(HostItem source);
    // The cache of the change in progress on this thread, whatever its source.
    static CGWiringCache* Installed();

    // The lines of the source's naming functions filed by the names of the windows
    // they use, in the order they were filed; read once per change (Filed says whether
    // they are).
    struct FiledLine {
        HostItem line;
        bool assigns;
    };
    bool Filed() const { return m_filed; }
    // Files the line of a naming function (of the source's functions section).
    void File(HostItem line, bool assigns);
    void SetFiled(HostItem functionsSection);
    // Before the lines are filed by every name: what was filed by a few goes.
    void BeginFiling();
    const std::vector<FiledLine>& LinesNaming(const char* name) const;

    // A change of one window asks for the lines of a name or two: those are read in one
    // walk that compares each line with the names asked, without filing every name of
    // the form. Known says whether the lines of the name are at hand (all are once
    // filed); WantsWholeFiling, whether the change has asked for so many names that
    // filing them all costs less than another walk.
    bool Known(const char* name) const;
    bool WantsWholeFiling() const { return m_narrowWalks >= kNarrowWalks; }
    // Files the line under those of the names that it uses.
    void FileNarrowly(HostItem line, const char* text, bool assigns, const std::vector<std::string>& names);
    void SetNarrowed(HostItem functionsSection, const std::vector<std::string>& names);
    // A filed line given another text by the change: filed again by the names it uses now.
    static void LineTextSet(HostItem line, bool assigns, const char* before, const char* after);
    // Lines about to be deleted with what they hold: where the change read a few names
    // narrowly, the filed lines in or under them leave the files and the rest stays
    // known (true); else LinesChanged follows the deletion (false).
    static bool LinesGoing(const std::vector<HostItem>& going);
    // After lines that LinesGoing kept account of went.
    static void LinesGone();

    // As block.FindText(prefix + key + suffix, 1, 1, withType) finds a line (moving the
    // block there), with what was found remembered for the change. The keys a family
    // without a suffix takes are the empty one alone.
    int FindLine(CGActionBlock& block, const char* prefix, const char* key, const char* suffix, bool withType);
    // The same through the cache of the change in progress, when there is one.
    static int Find(CGActionBlock& block, const char* prefix, const char* key, const char* suffix, bool withType);

    // The largest owner mark the source's lines and the form's windows carry, when
    // known; told of marks set and taken away.
    bool KnowsLargestMark() const { return m_markKnown; }
    long LargestMark() const { return m_largestMark; }
    void SetLargestMark(long mark);
    void MarkSet(long mark);
    void MarkRemoved() { m_markKnown = false; }

    // The items the form's visualizers show, without regard to case, once read.
    bool KnowsShownItems() const { return m_shownKnown; }
    void SetShownItems(const std::vector<std::string>& items);
    bool Shows(const char* item) const;

    // Lines deleted, or lines given other texts: what was learnt of lines goes.
    void Forget();
    // The same for the cache of the change in progress, when there is one.
    static void LinesChanged();

    void LineInserted(HostOutline outline, HostItem line) override;

private:
    static constexpr int kNarrowWalks = 3;

    struct Family {
        std::string prefix;
        std::string suffix;
        bool withType;
        bool operator<(const Family& other) const {
            if (withType != other.withType) return withType < other.withType;
            return prefix != other.prefix ? prefix < other.prefix : suffix < other.suffix;
        }
    };
    // Per actions block and family, the line found for each key (0: none was there).
    using Finds = std::map<Family, std::unordered_map<std::string, HostItem>>;
    struct NoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    // The actions section that holds the line, or 0.
    HostItem blockOf(HostItem line) const;
    // A new line in the block: searches it answers may find it first.
    void noteFinds(HostItem block, const std::string& text, const std::string& typedText, HostItem line);
    // A new line of a naming function of the source: filed.
    void noteNaming(HostItem block, HostItem line, const char* text);

    CGWiringCache* m_outerCache;
    HostOutline m_outline;
    HostItem m_source;
    bool m_filed = false;
    std::unordered_map<std::string, bool> m_narrowed;  // names whose lines are all filed
    int m_narrowWalks = 0;
    HostItem m_functions = 0;
    std::unordered_map<std::string, std::vector<FiledLine>> m_naming;
    std::unordered_map<HostItem, int> m_functionKinds;  // 0: names no window, 1: names, 2: and assigns
    std::unordered_map<HostItem, Finds> m_finds;
    bool m_markKnown = false;
    long m_largestMark = 0;
    bool m_shownKnown = false;
    std::map<std::string, bool, NoCaseLess> m_shown;
};
