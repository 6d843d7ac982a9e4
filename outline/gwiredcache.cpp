/*
 * Remembers what walks through the action lines of one outline have found, so that they need not
 * be repeated: which lines name a window, where text searches ended, the largest mark and the
 * items shown. The lists are filled either for the whole form (BeginFiling, File for the lines,
 * then SetFiled) or for a few names (FileNarrowly, then SetNarrowed). Inserted lines are worked in
 * as they are reported; changed or deleted lines correct the lists or drop them. The static calls
 * reach the cache through a pointer kept per thread, and do without it when none is installed.
 */
#include "gwiredcache.h"

#include <algorithm>
#include <cstring>

#include <windows.h>

namespace {

constexpr LONG kActionsSection = 70;

// The keys k of the family for which prefix + k + suffix stands in the text. With no
// suffix, only the keys asked for before can be told (each one looked for).
template <typename Keys, typename Found>
void keysIn(const std::string& text, const std::string& prefix, const std::string& suffix, const Keys& keys,
            Found found) {
    if (suffix.empty()) {
        for (const auto& [key, line] : keys)
            if (text.find(prefix + key) != std::string::npos) found(key);
        return;
    }
    // Each later suffix gives a key too, since a key may itself contain the suffix: prefix "a(",
    // suffix ")" and text "a(b)c)" give "b" and "b)c". The same key can be reported more than
    // once.
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        const size_t from = at + prefix.size();
        for (size_t end = text.find(suffix, from); end != std::string::npos; end = text.find(suffix, end + 1))
            found(text.substr(from, end - from));
    }
}

thread_local CGWiringCache* g_cache = nullptr;

}  // namespace

// Caches nest: the one current before is kept and comes back in the destructor. They must
// therefore be destroyed on the thread that made them, in reverse order.
CGWiringCache::CGWiringCache(HostOutline outline, HostItem source)
    : m_outerCache(g_cache), m_outline(outline), m_source(source) {
    g_cache = this;
}

CGWiringCache::~CGWiringCache() { g_cache = m_outerCache; }

CGWiringCache* CGWiringCache::Installed() {
    // Only while it hears of the lines inserted: an observer installed after it hides it.
    return g_cache && CGLineObserver::Current() == g_cache ? g_cache : nullptr;
}

// Null for a source other than the one this cache was made for, even while a cache is installed.
CGWiringCache* CGWiringCache::For(HostItem source) {
    CGWiringCache* cache = Installed();
    return cache && cache->m_source == source ? cache : nullptr;
}

bool CGWiringCache::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
    // The host finds functions by name as lstrcmpiA compares.
    return lstrcmpiA(a.c_str(), b.c_str()) < 0;
}

// A line is filed under each name it uses, and the lists keep the order of the calls.
void CGWiringCache::File(HostItem line, bool assigns) {
    const CHostString text = CGItem(m_outline, line).GetText();
    for (const std::string& name : WindowNamesUsedIn(text, assigns)) m_naming[name].push_back({line, assigns});
}

void CGWiringCache::BeginFiling() {
    m_naming.clear();
    m_narrowed.clear();
}

// To be called when the walk is complete, because from here on Known answers yes for any name. The
// section is kept to recognise the functions of lines inserted later.
void CGWiringCache::SetFiled(HostItem functionsSection) {
    m_filed = true;
    m_functions = functionsSection;
}

// Tells a name that no line uses from one not looked for yet; LinesNaming gives an empty list for
// both.
bool CGWiringCache::Known(const char* name) const { return m_filed || m_narrowed.count(name ? name : "") != 0; }

void CGWiringCache::FileNarrowly(HostItem line, const char* text, bool assigns,
                                 const std::vector<std::string>& names) {
    // A line that holds none of the names as text uses none of them.
    bool held = false;
    for (const std::string& name : names) held = held || std::strstr(text, name.c_str()) != nullptr;
    if (!held) return;
    // A line may use further names. They are left out, because this walk does not collect all
    // their lines and a partial list would be wrong.
    for (const std::string& used : WindowNamesUsedIn(text, assigns))
        if (std::find(names.begin(), names.end(), used) != names.end()) m_naming[used].push_back({line, assigns});
}

void CGWiringCache::SetNarrowed(HostItem functionsSection, const std::vector<std::string>& names) {
    m_functions = functionsSection;
    ++m_narrowWalks;
    // Names for which no line was found are entered too, so that their empty list counts as an
    // answer.
    for (const std::string& name : names) m_narrowed.emplace(name, true);
}

void CGWiringCache::LineTextSet(HostItem line, bool assigns, const char* before, const char* after) {
    CGWiringCache* cache = Installed();
    if (!cache) return;
    // Lines filed for the whole form are read again (their order is the outline's); the
    // few names read narrowly follow the line.
    if (cache->m_filed || cache->m_narrowed.empty()) {
        cache->Forget();
        return;
    }
    // The new text may match searches that failed before, and the old one may have been what a
    // search found, so all remembered searches go.
    cache->m_finds.clear();
    // The line first leaves the lists of the names it used, then joins those of the names it uses
    // now. A name in both texts ends up with the line once, at the end of its list.
    for (const std::string& used : WindowNamesUsedIn(before, assigns)) {
        const auto filed = cache->m_naming.find(used);
        if (filed == cache->m_naming.end()) continue;
        auto& lines = filed->second;
        lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const FiledLine& l) { return l.line == line; }),
                    lines.end());
    }
    for (const std::string& used : WindowNamesUsedIn(after, assigns))
        if (cache->m_narrowed.count(used)) cache->m_naming[used].push_back({line, assigns});
}

// True means the lists are kept and no longer hold the lines about to go. False means they were
// not touched, so they cannot be relied on after the deletion.
bool CGWiringCache::LinesGoing(const std::vector<HostItem>& going) {
    CGWiringCache* cache = Installed();
    if (!cache || cache->m_filed || cache->m_narrowed.empty()) return false;
    // Asked while every line is still there: a line nested under a going one goes too.
    const auto goes = [&](const FiledLine& l) {
        // The climb starts at the line itself and ends at the functions section. If B is going and
        // the line lies under K, which lies under B, the steps are line, K, B, and the line is
        // dropped.
        for (HostItem up = l.line; up && up != cache->m_functions; up = BastrelItemGetParent(cache->m_outline, up))
            if (std::find(going.begin(), going.end(), up) != going.end()) return true;
        return false;
    };
    for (auto& [name, lines] : cache->m_naming) lines.erase(std::remove_if(lines.begin(), lines.end(), goes), lines.end());
    return true;
}

// Called after the deletion. Remembered searches and function kinds are keyed by or hold items
// that may no longer exist, and the largest mark may have gone with its line. The naming lists
// stay as they are; LinesGoing has to correct them beforehand.
void CGWiringCache::LinesGone() {
    CGWiringCache* cache = Installed();
    if (!cache) return;
    cache->m_finds.clear();
    cache->m_functionKinds.clear();
    cache->m_markKnown = false;
}

// The reference is into the cache, so use it before anything is filed or forgotten.
const std::vector<CGWiringCache::FiledLine>& CGWiringCache::LinesNaming(const char* name) const {
    static const std::vector<FiledLine> none;
    const auto it = m_naming.find(name ? name : "");
    return it == m_naming.end() ? none : it->second;
}

int CGWiringCache::FindLine(CGActionBlock& block, const char* prefix, const char* key, const char* suffix,
                            bool withType) {
    // A search with a key but no suffix goes to the block every time and is not remembered. With
    // an empty suffix, the empty key is thus the sole one kept.
    if (!*suffix && *key) return block.FindText(CString(prefix) + key, 1, 1, withType ? 1 : 0);
    auto& keys = m_finds[block.GetItem()][Family{prefix, suffix, withType}];
    const auto known = keys.find(key);
    // A remembered line is made the block's position, as a real search would leave it. A
    // remembered 0 means the search found nothing, and is answered without searching again.
    if (known != keys.end()) return known->second && block.SetPosition(known->second) ? 1 : 0;
    const int found = block.FindText(CString(prefix) + key + suffix, 1, 1, withType ? 1 : 0);
    keys[key] = found ? block.GetCurrentLine() : 0;
    return found;
}

int CGWiringCache::Find(CGActionBlock& block, const char* prefix, const char* key, const char* suffix,
                        bool withType) {
    if (CGWiringCache* cache = Installed()) return cache->FindLine(block, prefix, key, suffix, withType);
    return block.FindText(CString(prefix) + key + suffix, 1, 1, withType ? 1 : 0);
}

void CGWiringCache::LinesChanged() {
    if (CGWiringCache* cache = Installed()) cache->Forget();
}

void CGWiringCache::noteFinds(HostItem block, const std::string& text, const std::string& typedText,
                              HostItem line) {
    const auto finds = m_finds.find(block);
    if (finds == m_finds.end()) return;
    for (auto& [family, keys] : finds->second) {
        // Matches are gathered first because the loop below may erase from the map that keysIn is
        // going through. Each key is taken once: a second pass over it would erase the line just
        // entered.
        std::vector<std::string> matched;
        keysIn(family.withType ? typedText : text, family.prefix, family.suffix, keys, [&](const std::string& key) {
            if (keys.count(key) && std::find(matched.begin(), matched.end(), key) == matched.end())
                matched.push_back(key);
        });
        for (const std::string& key : matched) {
            // A search that found nothing finds the new line alone; one that found a line
            // cannot tell which of the two comes first, and searches again when asked.
            HostItem& found = keys[key];
            if (found) keys.erase(key);
            else found = line;
        }
    }
}

void CGWiringCache::noteNaming(HostItem block, HostItem line, const char* text) {
    const HostItem function = BastrelItemGetParent(m_outline, block);
    // Just lines of functions standing directly in the functions section are filed.
    if (!function || BastrelItemGetParent(m_outline, function) != m_functions) return;
    auto kind = m_functionKinds.find(function);
    if (kind == m_functionKinds.end()) {
        CGFunction f;
        bool assigning = false;
        // 0 is a function that names no windows, 1 one that does, 2 one whose set lines count as
        // assigning as well. The kind is worked out once per function and kept until lines are
        // deleted or the cache forgets.
        const int named = f.Attach(m_outline, function) && NamesWindows(f, &assigning) ? (assigning ? 2 : 1) : 0;
        kind = m_functionKinds.emplace(function, named).first;
    }
    if (!kind->second) return;
    const bool assigns = kind->second == 2 && BastrelItemGetType(m_outline, line) == kSetLineType;
    for (const std::string& name : WindowNamesUsedIn(text, assigns))
        if (m_filed || m_narrowed.count(name)) m_naming[name].push_back({line, assigns});
}

// The nearest actions section above the line, or 0 when the line is in none.
HostItem CGWiringCache::blockOf(HostItem line) const {
    for (HostItem up = BastrelItemGetParent(m_outline, line); up; up = BastrelItemGetParent(m_outline, up))
        if (BastrelItemGetType(m_outline, up) == kActionsSection) return up;
    return 0;
}

void CGWiringCache::LineInserted(HostOutline outline, HostItem line) {
    // Lines of another outline are passed over, and so are all lines while there is nothing
    // remembered to keep up to date.
    if (outline != m_outline || (!m_filed && m_narrowed.empty() && m_finds.empty())) return;
    const HostItem block = blockOf(line);
    if (!block) return;
    const CGItem item(m_outline, line);
    const CHostString text = item.GetText();
    if (m_filed || !m_narrowed.empty()) noteNaming(block, line, text);
    if (m_finds.count(block)) {
        // The text a search with the type compares.
        CHostString typed = item.GetTypeName(0);
        // For a type name "Set" and the text "x = 1" this gives "Set x = 1".
        typed += " ";
        typed += text;
        noteFinds(block, static_cast<const char*>(text), static_cast<const char*>(typed), line);
    }
}

void CGWiringCache::SetLargestMark(long mark) {
    m_markKnown = true;
    m_largestMark = mark;
}

void CGWiringCache::MarkSet(long mark) {
    // With 7 as the largest, a mark of 5 changes nothing and 9 replaces it. While the largest is
    // unknown the mark is ignored, since one mark alone does not tell the largest.
    if (m_markKnown) m_largestMark = std::max(m_largestMark, mark);
}

void CGWiringCache::SetShownItems(const std::vector<std::string>& items) {
    m_shownKnown = true;
    // Adds to the items given earlier; none are taken out.
    for (const std::string& item : items) m_shown.emplace(item, true);
}

bool CGWiringCache::Shows(const char* item) const { return item && m_shown.count(item) != 0; }

// The shown items stay. The functions section stays too, but is not used again until SetFiled or
// SetNarrowed gives it anew.
void CGWiringCache::Forget() {
    m_filed = false;
    m_narrowed.clear();
    m_naming.clear();
    m_functionKinds.clear();
    m_finds.clear();
    m_markKnown = false;
}
