/*
 * Moves an insertion point through the tree of lines below one block item. A new line goes under
 * m_parent after m_current and then becomes the current one; stepping in makes the current line
 * the parent, and stepping out turns that back. Each insertion is reported to the journal, if
 * there is one, and a finished line to the thread's observer. Ranges between marker lines are
 * gathered by a tree walker and deleted as a list.
 */
#include "actionblock.h"

#include "itemjournal.h"
#include "walkers.h"

IMPLEMENT_DYNAMIC(CGActionBlock, CGItem)

namespace {
thread_local CGLineObserver* g_lineObserver = nullptr;
}  // namespace

// Observers nest like a stack through m_outer, so they must go in the reverse order of their
// making and on the thread that made them.
CGLineObserver::CGLineObserver() : m_outer(g_lineObserver) { g_lineObserver = this; }
CGLineObserver::~CGLineObserver() { g_lineObserver = m_outer; }
CGLineObserver* CGLineObserver::Current() { return g_lineObserver; }

CGActionBlock::CGActionBlock(HostOutline outline, HostItem item) : CGItem(outline, item) { takeBlock(); }

CGActionBlock& CGActionBlock::operator=(const CGItem& other) {
    CGItem::operator=(other);
    takeBlock();
    return *this;
}

void CGActionBlock::takeBlock() {
    m_current = BastrelItemGetFirstChild(m_outline, m_item);
    m_parent = m_item;
    m_grandparent = 0;
    m_depth = 0;
}

int CGActionBlock::Attach(HostOutline outline, HostItem item) {
    if (!CGItem::Attach(outline, item)) return 0;
    takeBlock();
    return 1;
}

int CGActionBlock::AcceptsType(LONG type) const { return type == 70 || type == 174; }

int CGActionBlock::FindText(const char* text, int matchCase, int partial, int withType) {
    // The search moves a separate item, so m_item stays on the block; SetPosition then works out
    // the parent and depth of the find.
    CGItem found(*this);
    if (!CGItem::FindTextFrom(text, found, matchCase, partial, withType)) return 0;
    return SetPosition(found.GetItem());
}

int CGActionBlock::SetPosition(HostItem line) {
    if (!line) line = BastrelItemGetFirstChild(m_outline, m_item);
    if (!line) {
        takeBlock();
        return 1;
    }
    m_current = line;
    m_parent = BastrelItemGetParent(m_outline, line);
    m_grandparent = BastrelItemGetParent(m_outline, m_parent);
    // The depth of the line's level below the block, so that stepping out stops there.
    m_depth = 0;
    // Each level counts 4: a child of the block gives 0, its own child 4, and a line below that 8.
    for (HostItem up = m_parent; up && up != m_item; up = BastrelItemGetParent(m_outline, up)) m_depth += 4;
    return 1;
}

int CGActionBlock::AddLine(const char* text) {
    LONG type = 0;
    const HostString normalised = text ? BastrelLineGetType(text, m_outline, m_item, &type) : 0;
    if (!normalised) return 0;
    const CHostString lineText(normalised);
    BastrelStringFree(normalised);
    const HostItem made = BastrelItemInsert(m_outline, m_parent, m_current, type);
    if (!made) return 0;
    CGItemJournal* journal = CGItemJournal::Current();
    if (journal) journal->Inserted(m_outline, made);
    if (!CGItem(m_outline, made).SetText(lineText)) {
        // A line with the host's empty text would stand where the next line should go.
        BastrelItemDelete(m_outline, made);
        // The journal heard of the line before its text was set, so it must be told that the line
        // is gone.
        if (journal) journal->Dropped(made);
        return 0;
    }
    m_current = made;
    // Told last, so an observer hears only of lines that kept their text.
    if (CGLineObserver* observer = CGLineObserver::Current()) observer->LineInserted(m_outline, made);
    return 1;
}

int CGActionBlock::AddLineAfterNext(const char* text) {
    if (m_current) m_current = BastrelItemQuery330(m_outline, m_current);
    return AddLine(text);
}

int CGActionBlock::StepIn() {
    if (!m_current) return 0;
    // From line L under P the parent becomes L and the grandparent P. No line is current until one
    // is added, so a second StepIn right away is refused.
    m_grandparent = m_parent;
    m_parent = m_current;
    m_current = 0;
    m_depth += 4;
    return 1;
}

int CGActionBlock::StepOut() {
    if (m_depth <= 0) return 0;
    // The line stepped out of becomes current, so the next AddLine goes after it and not among its
    // children. Only two levels are kept, hence the grandparent is read again from the outline.
    m_current = m_parent;
    m_parent = m_grandparent;
    m_grandparent = BastrelItemGetParent(m_outline, m_parent);
    m_depth -= 4;
    return 1;
}

int CGActionBlock::SetBookmark(int n) {
    if (n < 1 || n > 4) return 0;
    m_bookmarks[n - 1] = m_current;
    return 1;
}

int CGActionBlock::GoToBookmark(int n) {
    if (n < 1 || n > 4 || !m_bookmarks[n - 1]) return 0;
    return SetPosition(m_bookmarks[n - 1]);
}

int CGActionBlock::CollectBetweenMarkers(const char* beginMarker, const char* endMarker, CGObjectList& list) {
    CGMarkerRange range(beginMarker, endMarker, list);
    CGTreeWalker walker(*this, range);
    walker.Walk();
    return list.IsEmpty() ? 0 : 1;
}

int CGActionBlock::DeleteBetweenMarkers(const char* beginMarker, const char* endMarker) {
    CGObjectList range;
    CGMarkerRange collector(beginMarker, endMarker, range);
    CGTreeWalker walker(*this, collector);
    // Without its end marker the range would run over the user's own lines.
    if (!walker.Walk() || range.IsEmpty()) return 0;
    DeleteCollectedItems(range);
    // The current line may have been among those deleted.
    SetPosition(0);
    return 1;
}
