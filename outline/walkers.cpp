/*
 * Steps through an outline subtree in pre-order, handing items to a visitor and asking IsFound
 * after each visit whether to stop. Matchers and the marker range set m_found to end the walk,
 * while the replacer and the deleter keep it 0 so that the walk goes on. The deleter only gathers
 * items on the way and removes them in its destructor, because Next still needs the current item
 * to reach the following one. Both delete functions first reduce their list to its topmost items.
 */
#include "walkers.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "textroutines.h"

// ---------------------------------------------------------------------------------
// Matchers

CGTextMatcher::CGTextMatcher(const char* pattern, int matchCase, int partial)
    : m_matchCase(matchCase), m_partial(partial) {
    // Needs both flags already set, since SetPattern reads them to decide on upper-casing.
    SetPattern(pattern);
}

void CGTextMatcher::SetPattern(const char* pattern) {
    // A case-blind partial search looks for the upper-cased pattern in upper-cased texts.
    m_pattern = !m_matchCase && m_partial ? CHostString(UpperText(pattern)) : CHostString(pattern);
}

CHostString CGTextMatcher::TextOf(const CGItem& item) const { return item.GetText(); }

int CGTextMatcher::FindIn(const char* text) const {
    const CString searched = m_matchCase ? CString(text) : UpperText(text);
    const char* at = std::strstr(searched, m_pattern);
    return at ? static_cast<int>(at - static_cast<const char*>(searched)) : -1;
}

int CGTextMatcher::Matches(const char* text) const {
    if (m_partial) return FindIn(text) >= 0 ? 1 : 0;
    if (m_matchCase) return std::strcmp(text, m_pattern) == 0 ? 1 : 0;
    // A whole-text pattern is stored as given, so both sides are upper-cased here.
    return std::strcmp(UpperText(text), UpperText(m_pattern)) == 0 ? 1 : 0;
}

int CGTextMatcher::Visit(CGItem& item) {
    // strstr finds an empty pattern at offset 0 of any text, so a partial search would stop at the
    // first item.
    if (m_pattern.IsEmpty()) return 0;
    m_found = Matches(TextOf(item));
    return m_found;
}

CHostString CGTypedTextMatcher::TextOf(const CGItem& item) const {
    CHostString typed = item.GetTypeName(0);
    typed += " ";
    typed += item.GetText();
    return typed;
}

CGTextReplacer::CGTextReplacer(const char* pattern, const char* replacement, int matchCase, int partial)
    : CGTextMatcher(pattern, matchCase, partial), m_replacement(replacement) {}

int CGTextReplacer::Visit(CGItem& item) {
    if (m_pattern.IsEmpty()) return 0;
    const CHostString text = item.GetText();
    if (!m_partial) {
        if (Matches(text) && item.SetText(m_replacement)) ++m_count;
        return 0;
    }
    // Upper-casing works in place and keeps the length, so an offset in the upper-cased copy also
    // fits the original: "foo" in "Call Foo(x)" gives 5, and with "Bar" the parts "Call ", "Bar"
    // and "(x)" are joined.
    const int at = FindIn(text);
    if (at < 0) return 0;
    // Spliced into the line as it was read: the rest of the line keeps its case.
    CString changed(text, at);
    changed += m_replacement;
    changed += static_cast<const char*>(text) + at + m_pattern.GetLength();
    if (item.SetText(changed)) ++m_count;
    return 0;
}

CGItemDeleter::CGItemDeleter(const char* pattern, int matchCase, int partial, HostItem skip)
    : CGTextMatcher(pattern, matchCase, partial), m_skip(skip) {}

CGItemDeleter::~CGItemDeleter() {
    if (m_done) return;
    DeleteCollectedItems(m_collected);
    m_done = 1;
}

int CGItemDeleter::Visit(CGItem& item) {
    if (item.GetItem() == m_skip) return 0;
    CGTextMatcher::Visit(item);
    if (m_found) m_collected.AddTail(new CGItem(item));
    // Clears the match again, or Walk would stop at the first collected item.
    m_found = 0;
    return 0;
}

CGMarkerRange::CGMarkerRange(const char* beginMarker, const char* endMarker, CGObjectList& target)
    : m_target(&target) {
    SetBeginMarker(beginMarker);
    SetEndMarker(endMarker);
}

// The end marker is tested only from the item after the begin marker on, so equal markers need two
// lines; m_inside stays 1, which puts the end line in the list too.
int CGMarkerRange::Visit(CGItem& item) {
    const CHostString text = item.GetText();
    if (!m_inside) m_inside = text == m_begin ? 1 : 0;
    else m_found = text == m_end ? 1 : 0;
    if (m_inside) m_target->AddTail(new CGItem(item));
    return m_found;
}

namespace {

// The items of the list whose ancestors are not in it: deleting them takes the rest.
// Decided before anything goes: afterwards the parents of a deleted line are gone too.
std::vector<CGItem*> collectedRoots(const CGObjectList& items) {
    std::set<HostItem> collected;
    for (CObject* element : items) collected.insert(static_cast<CGItem*>(element)->GetItem());
    std::vector<CGItem*> roots;
    for (CObject* element : items) {
        auto* item = static_cast<CGItem*>(element);
        bool underCollected = false;
        // Climbs through all ancestors, not just the parent: with A and its grandchild C listed
        // but B between them not, C is still dropped.
        for (HostItem up = BastrelItemGetParent(item->GetOutline(), item->GetItem()); up && !underCollected;
             up = BastrelItemGetParent(item->GetOutline(), up))
            underCollected = collected.count(up) != 0;
        if (!underCollected) roots.push_back(item);
    }
    return roots;
}

}  // namespace

int DeleteCollectedItems(const CGObjectList& items) {
    int deleted = 0;
    for (CGItem* item : collectedRoots(items)) deleted += item->Delete();
    return deleted;
}

int DeleteCollectedWhole(const CGObjectList& items) {
    const std::vector<CGItem*> roots = collectedRoots(items);
    int deleted = 0;
    for (CGItem* item : roots) deleted += item->Delete();
    // An empty list answers 1, as 0 deletions match 0 roots.
    return deleted == static_cast<int>(roots.size()) ? 1 : 0;
}

// ---------------------------------------------------------------------------------
// Walks

int CGItemWalker::Walk() {
    First();
    while (!IsDone()) {
        CGItem current = Current();
        current.Accept(*m_visitor);
        if (m_visitor->IsFound()) {
            m_done = 1;
            return 1;
        }
        Next();
    }
    return 0;
}

CGTreeWalker::CGTreeWalker(const CGItem& start, CGItemVisitor& visitor)
    : CGItemWalker(visitor), m_root(start), m_parent(start), m_current(start) {}

void CGTreeWalker::First() { m_current = m_root; }

void CGTreeWalker::Next() {
    CGItem next;
    if (m_current.GetFirstChild(next)) {
        m_parent = m_current;
        m_current = next;
    } else if (!m_current.IsSameItem(m_root) && m_current.GetNextSibling(next)) {
        m_current = next;
    } else {
        Climb();
    }
}

// Relies on m_parent being the parent of m_current. With root R, children A and B, and a1 under A:
// from a1 it moves up to A, takes A's sibling B and leaves R as the parent; from a childless B it
// meets R and ends the walk.
void CGTreeWalker::Climb() {
    for (;;) {
        // Above the root, or out of parents (which only a broken tree would give).
        m_done = m_parent.IsSameItem(m_root) || !m_parent.IsValid() ? 1 : 0;
        if (m_done) return;
        m_current = m_parent;
        CGItem up;
        m_parent.GetParent(up);
        m_parent = up;
        CGItem next;
        if (m_current.GetNextSibling(next)) {
            m_current = next;
            return;
        }
    }
}

// Clears m_done, which First leaves alone: a finished walker visits nothing on another Walk
// without this call.
void CGTreeWalker::Restart(const CGItem& item) {
    m_root = item;
    m_parent = item;
    m_current = item;
    m_done = 0;
}
