/*
 * Records changes to an outline as a list of entries and plays them backwards to restore it. The
 * outline classes report each change to the journal that Current gives, and Undo walks the entries
 * from newest to oldest. Because a deleted item comes back under a new handle, kept handles go
 * through now(), which reads m_remade and m_gone. Nested journals form a chain through g_journal
 * and m_outer, so they must close in the reverse order of opening.
 */
#include "itemjournal.h"

#include <algorithm>

namespace {

thread_local CGItemJournal* g_journal = nullptr;

// The named data the code writer reads or writes on a form's windows and lines; other
// data of an item is the user's and is never touched by a change.
constexpr const char* kWriterData[] = {"WIRED",     "WIREDITEM",  "WIREDCOMMAND", "WIREDSOURCE",
                                       "WIREDNAME", "WIREDOWNER", "SYMBOLNAME"};

// A kit string freed with its owner.
struct OwnedString {
    HostString handle = 0;
    OwnedString() = default;
    OwnedString(const OwnedString&) = delete;
    OwnedString& operator=(const OwnedString&) = delete;
    ~OwnedString() {
        if (handle) BastrelStringFree(handle);
    }
    // The bytes held (none for no string), or false when the kit gives no buffer.
    bool Read(std::string& out) const {
        out.clear();
        if (!handle) return true;
        LONG length = 0;
        const char* bytes = BastrelStringLock(handle, &length);
        if (!bytes) return false;
        // A negative length from the kit counts as 0, since the cast to size_t would turn it into
        // a huge one.
        out.assign(bytes, static_cast<size_t>(std::max<LONG>(length, 0)));
        return true;
    }
};

// Counts lines, not line breaks: an empty text has 1 and "a\nb" has 2. The kit's text setters are
// given this number with the text.
LONG lineCount(const std::string& text) { return 1 + static_cast<LONG>(std::count(text.begin(), text.end(), '\n')); }

// The text of the item, or false when it cannot be read.
bool readText(HostOutline outline, HostItem item, std::string& text) {
    OwnedString kit;
    if (!BastrelItemGetText(outline, item, 1, &kit.handle) || !kit.Read(text)) return false;
    // The kit's strings end with their terminator; the item's text is what comes before.
    text.erase(std::min(text.find('\0'), text.size()));
    return true;
}

}  // namespace

CGItemJournal::CGItemJournal() : m_outer(g_journal) { g_journal = this; }

// The entries go behind those the outer journal already has, which keeps the whole list in order
// of time for a later Undo. After an Undo of this journal its lists are empty, so nothing is
// passed on.
CGItemJournal::~CGItemJournal() {
    g_journal = m_outer;
    if (!m_outer) return;
    // What this journal kept is the outer one's to take back as well.
    for (Entry& e : m_entries) m_outer->m_entries.push_back(std::move(e));
    m_outer->m_made.insert(m_made.begin(), m_made.end());
    m_outer->m_gone.insert(m_gone.begin(), m_gone.end());
}

CGItemJournal* CGItemJournal::Current() { return g_journal; }

void CGItemJournal::Inserted(HostOutline outline, HostItem item) {
    m_made.insert(item);
    m_entries.push_back({kInserted, outline, item, 0, 0, {}, {}, nullptr});
}

void CGItemJournal::Dropped(HostItem item) {
    m_made.erase(item);
    // The entry is marked rather than removed, and Undo steps over it. The search starts at the
    // newest entry because the insertion was made just before.
    for (auto e = m_entries.rbegin(); e != m_entries.rend(); ++e) {
        if (e->kind == kInserted && e->item == item) {
            e->dropped = true;
            return;
        }
    }
}

// Walks the live children, so it has to run before the kit deletes the item. Handles below the
// item die with it, and entries that name them must find them gone unless a rebuild gives them a
// successor.
void CGItemJournal::markGone(HostOutline outline, HostItem item, bool gone) {
    if (gone) m_gone.insert(item);
    else m_gone.erase(item);
    for (HostItem c = BastrelItemGetFirstChild(outline, item); c; c = BastrelItemGetNextSibling(outline, c))
        markGone(outline, c, gone);
}

void CGItemJournal::NotDeleted(HostOutline outline, HostItem item) {
    markGone(outline, item, false);
    // An item made in this journal left no deletion entry in Deleting, so the last entry is
    // removed only if it really is the deletion of this item.
    if (!m_entries.empty() && m_entries.back().kind == kDeleted && m_entries.back().deleted->item == item)
        m_entries.pop_back();
}

bool CGItemJournal::Deleting(HostOutline outline, HostItem item) {
    if (madeHere(item)) {
        // Made and gone again within the journal: nothing to put back.
        markGone(outline, item);
        return true;
    }
    // The entry names the parent and the sibling before, because the item's own handle will be
    // dead when Undo needs a place to insert. An item without a parent is refused. The entry joins
    // the list only after the whole subtree was captured, so a failed capture leaves no trace.
    Entry entry{kDeleted, outline, BastrelItemGetParent(outline, item), BastrelItemQuery330(outline, item), 0,
                {}, {}, std::make_unique<Node>()};
    if (!entry.item || !capture(outline, item, *entry.deleted)) return false;
    markGone(outline, item);
    m_entries.push_back(std::move(entry));
    return true;
}

void CGItemJournal::SettingText(HostOutline outline, HostItem item) {
    // Undo deletes an item made here as a whole, so its earlier texts need no entry. For other
    // items each change adds one: a text going from A to B to C keeps A and B, and Undo sets B,
    // then A.
    if (madeHere(item)) return;
    Entry entry{kText, outline, item, 0, 0, {}, {}, nullptr};
    // A text that cannot be read is kept as empty: the item is there, whatever it read.
    readText(outline, item, entry.text);
    m_entries.push_back(std::move(entry));
}

void CGItemJournal::SettingPart(HostOutline outline, HostItem item, LONG part) {
    if (madeHere(item)) return;
    Entry entry{kPart, outline, item, 0, part, {}, {}, nullptr};
    OwnedString kit;
    if (BastrelItemGetChildText(outline, item, part, 1, &kit.handle)) kit.Read(entry.text);
    // find gives npos when there is no terminator, and erase from a position past the end throws;
    // min turns that into the size, so nothing is erased.
    entry.text.erase(std::min(entry.text.find('\0'), entry.text.size()));
    m_entries.push_back(std::move(entry));
}

void CGItemJournal::SettingData(HostOutline outline, HostItem item, const char* name) {
    if (madeHere(item) || !name) return;
    Entry entry{kData, outline, item, 0, 0, name, {}, nullptr};
    OwnedString kit;
    entry.datum.name = name;
    // An absent datum and one with no bytes both leave bytes empty. The flag tells them apart, so
    // that Undo deletes the first and sets the second.
    entry.datum.present = BastrelItemGetData(outline, item, name, &kit.handle) != 0;
    if (entry.datum.present) kit.Read(entry.datum.bytes);
    m_entries.push_back(std::move(entry));
}

bool CGItemJournal::capture(HostOutline outline, HostItem item, Node& node) {
    node.item = item;
    node.type = BastrelItemGetType(outline, item);
    // A type of 0 counts as a failed read, since rebuild could not insert or match such an item.
    if (!node.type || !readText(outline, item, node.text)) return false;
    // Only the data there: most lines carry none, and a deleted form holds many lines.
    for (const char* name : kWriterData) {
        OwnedString data;
        if (!BastrelItemGetData(outline, item, name, &data.handle)) continue;
        Datum datum{name, true, {}};
        if (!data.Read(datum.bytes)) return false;
        node.data.push_back(std::move(datum));
    }
    for (HostItem c = BastrelItemGetFirstChild(outline, item); c; c = BastrelItemGetNextSibling(outline, c)) {
        node.children.emplace_back();
        if (!capture(outline, c, node.children.back())) return false;
    }
    return true;
}

HostItem CGItemJournal::now(HostItem item) const {
    // The chain of new handles is followed before m_gone is asked. If item 5 was deleted and
    // rebuilt as 9, m_gone still holds 5, yet now(5) must give 9. An item deleted and rebuilt more
    // than once takes several steps.
    for (auto remade = m_remade.find(item); remade != m_remade.end(); remade = m_remade.find(item))
        item = remade->second;
    return m_gone.count(item) ? 0 : item;
}

bool CGItemJournal::restoreOwn(HostOutline outline, const Node& node, HostItem item) {
    bool whole = true;
    std::string text;
    // The call stands before "&& whole" here and below, so a step is still tried after an earlier
    // one failed.
    if (!readText(outline, item, text) || text != node.text)
        whole = BastrelItemSetText(outline, item, node.text.c_str(), lineCount(node.text)) && whole;
    for (const Datum& d : node.data)
        if (d.present)
            whole = BastrelItemSetData(outline, item, d.name.c_str(), d.bytes.data(), static_cast<LONG>(d.bytes.size())) &&
                    whole;
    return whole;
}

bool CGItemJournal::rebuild(HostOutline outline, const Node& node, HostItem item) {
    // Noted before anything else, so that older entries naming the captured handle reach the new
    // item even if its text or children fail.
    m_remade[node.item] = item;
    bool whole = restoreOwn(outline, node, item);
    // The sections the kind comes with stand for the captured children of their type.
    std::vector<HostItem> sections;
    for (HostItem c = BastrelItemGetFirstChild(outline, item); c; c = BastrelItemGetNextSibling(outline, c))
        sections.push_back(c);
    HostItem previous = 0;
    for (const Node& child : node.children) {
        // A section is used once and then leaves the list. With one section of type T and two
        // captured children of type T, the first child takes the section and the second is
        // inserted after it.
        const auto section = std::find_if(sections.begin(), sections.end(),
                                          [&](HostItem s) { return BastrelItemGetType(outline, s) == child.type; });
        HostItem made = 0;
        if (section != sections.end()) {
            made = *section;
            sections.erase(section);
        } else if (!(made = BastrelItemInsert(outline, item, previous, child.type))) {
            return false;
        }
        whole = rebuild(outline, child, made) && whole;
        previous = made;
    }
    // Sections left over had no captured counterpart, so the item did not have them when it was
    // deleted.
    for (HostItem extra : sections) whole = BastrelItemDelete(outline, extra) && whole;
    return whole;
}

int CGItemJournal::Undo() {
    bool whole = true;
    for (auto e = m_entries.rbegin(); e != m_entries.rend(); ++e) {
        if (e->dropped) continue;
        switch (e->kind) {
        case kInserted:
            if (const HostItem item = now(e->item)) {
                whole = BastrelItemDelete(e->outline, item) && whole;
                m_gone.insert(item);
            }
            break;
        case kDeleted: {
            const HostItem parent = now(e->item);
            const HostItem previous = e->previous ? now(e->previous) : 0;
            // If the sibling before is gone, nothing is inserted and the step counts as failed:
            // passing 0 would put the item first. Only an entry that recorded no sibling may pass
            // 0.
            const HostItem made =
                parent && (previous || !e->previous) ? BastrelItemInsert(e->outline, parent, previous, e->deleted->type)
                                                     : 0;
            whole = made && rebuild(e->outline, *e->deleted, made) && whole;
            break;
        }
        case kText:
            if (const HostItem item = now(e->item))
                whole = BastrelItemSetText(e->outline, item, e->text.c_str(), lineCount(e->text)) && whole;
            break;
        case kPart:
            if (const HostItem item = now(e->item))
                whole = BastrelItemSetChildText(e->outline, item, e->part, e->text.c_str(), lineCount(e->text)) && whole;
            break;
        case kData:
            if (const HostItem item = now(e->item)) {
                const Datum& d = e->datum;
                // Receives the handle from the check whether the datum exists now, so that it is
                // freed. A datum that was absent before and is absent again needs no deletion.
                OwnedString there;
                if (d.present)
                    whole = BastrelItemSetData(e->outline, item, d.name.c_str(), d.bytes.data(),
                                               static_cast<LONG>(d.bytes.size())) &&
                            whole;
                else if (BastrelItemGetData(e->outline, item, d.name.c_str(), &there.handle))
                    whole = BastrelItemDeleteData(e->outline, item, d.name.c_str()) && whole;
            }
            break;
        }
    }
    // Handles and entries are used up by now; clearing them also keeps the destructor from handing
    // the outer journal changes already taken back.
    m_entries.clear();
    m_made.clear();
    m_gone.clear();
    m_remade.clear();
    return whole ? 1 : 0;
}
