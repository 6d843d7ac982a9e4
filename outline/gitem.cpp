/*
 * Reads, edits and searches one item of the host's outline by passing its outline and item handles
 * to the host; texts are fetched on each call and not cached. Attach stores a pair of handles
 * through SetOutline and SetItem, where the virtual AcceptsType decides whether the item's type
 * fits the class. Searches hand the result to another wrapper through that same Attach, so a
 * refused type looks like nothing found. Edits of texts, parts and named data tell the current
 * journal before the host changes anything, insertions just after.
 */
#include "gitem.h"

#include <cstring>
#include <memory>

#include "gapplication.h"
#include "gwindowitem.h"
#include "itemjournal.h"
#include "textroutines.h"
#include "walkers.h"

IMPLEMENT_DYNAMIC(CGItem, CGObject)

namespace {

// A string the kit fills for a call, freed when the call is done.
struct KitString {
    // Filled by address in the host calls; while it stays 0 there is nothing to free.
    HostString handle = 0;
    KitString() = default;
    // A copy would free the same handle a second time.
    KitString(const KitString&) = delete;
    KitString& operator=(const KitString&) = delete;
    ~KitString() {
        if (handle) BastrelStringFree(handle);
    }
};

}  // namespace

// Both ends of a range count, so {19, 19} takes the single type 19; an empty list takes nothing.
bool TypeInRanges(LONG type, std::initializer_list<std::pair<LONG, LONG>> ranges) {
    for (const auto& [first, last] : ranges)
        if (type >= first && type <= last) return true;
    return false;
}

// AcceptsType could not do its work here: a virtual call from a base constructor reaches the base
// version, which takes everything.
CGItem::CGItem(HostOutline outline, HostItem item)
    : CGObject(outline && item ? 1 : 0), m_outline(outline), m_item(item), m_type(BastrelItemGetType(outline, item)) {}

CGItem& CGItem::operator=(const CGItem& other) {
    m_handle = other.m_handle;
    m_outline = other.m_outline;
    m_item = other.m_item;
    m_type = other.m_type;
    // The test is virtual, so a plain item assigned to a narrower class meets that class's ranges.
    // The stored type is tested, without asking the host again.
    if (!AcceptsType(m_type)) ThrowCGCDKException(kCGRefusedType);
    return *this;
}

DWORD CGItem::IsValid() const { return m_handle && m_item && m_outline ? 1 : 0; }

int CGItem::Accept(CGItemVisitor& visitor) {
    visitor.Visit(*this);
    return 1;
}

// Puts a note line behind the present last child. A null text is refused by SetText, so the line
// made for it is taken out again and the result is 0.
int CGItem::AddChildText(const char* text) {
    const HostItem last = BastrelItemGetLastChild(m_outline, m_item);
    const HostItem made = BastrelItemInsert(m_outline, m_item, last, kItemNoteLine);
    if (!made) return 0;
    CGItemJournal* journal = CGItemJournal::Current();
    // Reported before SetText, which makes its own journal entry for an item the journal must
    // already know as inserted.
    if (journal) journal->Inserted(m_outline, made);
    CGItem line(m_outline, made);
    if (line.SetText(text)) return 1;
    // A note line without its text would be a stray empty line.
    BastrelItemDelete(m_outline, made);
    // The line was removed by the host call, not by Delete, so the journal hears Dropped instead
    // of Deleting.
    if (journal) journal->Dropped(made);
    return 0;
}

int CGItem::DeleteChild(const char* name, LONG section) {
    // A plain CGItem takes any type, so the class of the child does not matter for deleting it.
    CGItem found;
    return FindChild(name, found, section) ? found.Delete() : 0;
}

int CGItem::FindInSubtree(CGItem& start, CGItemVisitor& visitor) {
    CGTreeWalker walker(start, visitor);
    if (!walker.Walk()) return 0;
    // Assignment runs the type test of start's own class: a hit of a type that class refuses
    // throws instead of returning 0.
    start = walker.Current();
    return 1;
}

int CGItem::FindTextFrom(const char* text, CGItem& start, int matchCase, int partial, int withType) {
    // The two matchers are different classes, so the chosen one is held by its base and lives
    // until the search is over.
    std::unique_ptr<CGTextMatcher> matcher = withType
                                                 ? std::make_unique<CGTypedTextMatcher>(text, matchCase, partial)
                                                 : std::make_unique<CGTextMatcher>(text, matchCase, partial);
    return FindInSubtree(start, *matcher);
}

// On a hit this object itself moves to the found item. To keep the place, call FindTextFrom with a
// copy as start.
int CGItem::FindText(const char* text, int matchCase, int partial, int withType) {
    return FindTextFrom(text, *this, matchCase, partial, withType);
}

int CGItem::ReplaceText(const char* text, const char* replacement, int matchCase, int partial) {
    CGTextReplacer replacer(text, replacement, matchCase, partial);
    CGTreeWalker walker(*this, replacer);
    walker.Walk();
    // The result is the replacer's count; what the walk returned plays no part.
    return replacer.GetCount();
}

int CGItem::FindChild(const char* name, CGItem& out, LONG section) {
    // A null name finds nothing and does not reach the host.
    const HostItem found = name ? BastrelItemFind734(m_outline, m_item, section, name) : 0;
    return found ? out.Attach(m_outline, found) : 0;
}

CHostString CGItem::GetNoteText() {
    CHostString text;
    // A note part wins even when its text is empty; note lines are looked at only when the part
    // cannot be read.
    if (GetChildText(kPartNote, text)) return text;
    CGItem line;
    if (FindChildOfType(kItemNoteLine, line, 1)) return line.GetText();
    return CHostString();
}

int CGItem::Attach(HostOutline outline, HostItem item) {
    if (SetOutline(outline) && SetItem(item)) {
        m_handle = 1;
        return 1;
    }
    // SetOutline has already set the flag and stored the new outline when SetItem refuses, so the
    // flag must be cleared here. After a failure the handles may not belong together.
    m_handle = 0;
    return 0;
}

// Climbs one class per step through the class definitions. For an item of class B whose definition
// names class A, asking for A compares B, finds B's definition and asks that, which compares A and
// answers 1. An item without a class name, or a class the application cannot find, ends the climb
// with 0.
int CGItem::IsDerivedFrom(const char* className) {
    CHostString own;
    if (!className || !GetClassName(own) || own.IsEmpty()) return 0;
    if (own == className) return 1;
    CGApplication application(m_outline);
    CGWindowItem definition;
    if (!application.FindClass(own, definition)) return 0;
    return definition.IsDerivedFrom(className);
}

// The test SetItem and assignment consult; derived classes narrow it.
int CGItem::AcceptsType(LONG) const { return 1; }

int CGItem::SetNoteText(const char* text) {
    // Any failure to write the part, not just a missing one, leads to a new note line.
    return SetChildText(kPartNote, text, 1) ? 1 : AddChildText(text);
}

int CGItem::PutText(const char* text, int raw) {
    // PutString overwrites its argument with the converted text, so it gets a copy.
    CHostString copy(text);
    return PutString(copy, raw);
}

// Unless raw is set, the caller's string holds the converted text afterwards, even when the item
// did not take it. A failed conversion leaves it as it was.
int CGItem::PutString(CHostString& text, int raw) {
    if (raw) return SetText(text);
    const HostString converted = BastrelTextConvert(text);
    if (!converted) return 0;
    text = converted;
    const int set = SetText(text);
    BastrelStringFree(converted);
    return set;
}

int CGItem::SetOutline(HostOutline outline) {
    // A zero outline clears the valid flag but keeps the old handle.
    if (outline) m_outline = outline;
    m_handle = outline ? 1 : 0;
    return static_cast<int>(m_handle);
}

// Asks the host now; GetStoredType gives the type remembered when the item was taken.
LONG CGItem::GetItemType() const { return BastrelItemGetType(m_outline, m_item); }

// Needs the outline set first. Type and item are stored only after both tests, so a refused item
// leaves the former pair in place. The valid flag is left to SetOutline and Attach.
int CGItem::SetItem(HostItem item) {
    if (!m_outline || !item) return 0;
    const LONG type = BastrelItemGetType(m_outline, item);
    if (!type || !AcceptsType(type)) return 0;
    m_type = type;
    m_item = item;
    return 1;
}

CHostString CGItem::GetText() const {
    KitString text;
    if (!BastrelItemGetText(m_outline, m_item, 1, &text.handle)) return CHostString();
    // The result is built before the KitString's destructor frees the handle.
    return CHostString(text.handle);
}

CHostString CGItem::GetTrimmedText() const {
    CHostString text = GetText();
    TrimOutlineText(text);
    return text;
}

int CGItem::GetClassName(CHostString& out) const { return GetChildText(kPartClassName, out); }

CHostString CGItem::GetTypeName(int cut) const {
    CHostString name;
    if (m_type == kItemObject) {
        GetChildText(kPartClassName, name);
    } else {
        KitString kit;
        if (BastrelTypeGetName(m_type, &kit.handle)) name = kit.handle;
    }
    if (cut) TruncateAtChar(name, ':');
    return name;
}

int CGItem::GetChildText(LONG part, CHostString& out) const {
    const HostItem found = BastrelItemFindChild(m_outline, m_item, part, 1);
    if (!found) return 0;
    // The host may answer with this very item: the part is then read from it by its number.
    // Otherwise the part is a child and its own text is the answer.
    if (found == m_item) {
        KitString text;
        if (!BastrelItemGetChildText(m_outline, m_item, part, 1, &text.handle)) return 0;
        out = text.handle;
        return 1;
    }
    out = CGItem(m_outline, found).GetText();
    return 1;
}

int CGItem::SetChildText(LONG part, const char* text, int refresh) {
    if (!text) return 0;
    // A missing part is not written: the caller falls back (a note becomes a note line).
    const HostItem found = BastrelItemFindChild(m_outline, m_item, part, 1);
    if (!found) return 0;
    int set = 0;
    if (found == m_item) {
        // Only this branch reports here; for a child, SetText makes the entry under the child's
        // handle.
        if (CGItemJournal* journal = CGItemJournal::Current()) journal->SettingPart(m_outline, m_item, part);
        set = BastrelItemSetChildText(m_outline, m_item, part, text, CountLines(text)) ? 1 : 0;
    }
    else set = CGItem(m_outline, found).SetText(text);
    // Refreshes the part as shown by this item. A child has already been refreshed by SetText,
    // whatever the argument says.
    if (set && refresh) BastrelItemRefresh(m_outline, m_item, part);
    return set;
}

int CGItem::SetText(const char* text) {
    if (!text) return 0;
    // Must come before the write, while the old text can still be read.
    if (CGItemJournal* journal = CGItemJournal::Current()) journal->SettingText(m_outline, m_item);
    if (!BastrelItemSetText(m_outline, m_item, text, CountLines(text))) return 0;
    BastrelItemRefresh(m_outline, m_item, 0);
    return 1;
}

int CGItem::FindChildOfType(LONG type, CGItem& out, LONG flag) const {
    // Types outside 1 to 492 are not passed to the host.
    if (type < 1 || type > 492) return 0;
    const HostItem found = BastrelItemFindChild(m_outline, m_item, type, flag);
    return found ? out.Attach(m_outline, found) : 0;
}

// 0 means no child or one whose type the class of out refuses; walk with a plain CGItem to see
// them all.
int CGItem::GetFirstChild(CGItem& out) const {
    const HostItem found = BastrelItemGetFirstChild(m_outline, m_item);
    return found ? out.Attach(m_outline, found) : 0;
}

// The handle is fetched before out changes, so out may be this object, as in a loop over siblings.
int CGItem::GetNextSibling(CGItem& out) const {
    const HostItem found = BastrelItemGetNextSibling(m_outline, m_item);
    return found ? out.Attach(m_outline, found) : 0;
}

int CGItem::GetParent(CGItem& out) const {
    const HostItem found = BastrelItemGetParent(m_outline, m_item);
    return found ? out.Attach(m_outline, found) : 0;
}

int CGItem::Delete() {
    // What cannot be put back is not deleted while a change may have to be taken back.
    CGItemJournal* journal = CGItemJournal::Current();
    if (journal && !journal->Deleting(m_outline, m_item)) return 0;
    if (!BastrelItemDelete(m_outline, m_item)) {
        if (journal) journal->NotDeleted(m_outline, m_item);
        return 0;
    }
    // Only this wrapper is emptied; copies of it still hold the deleted item's handles.
    m_outline = 0;
    m_item = 0;
    m_handle = 0;
    return 1;
}

int CGItem::InsertChild(LONG type, CGItem& out) {
    const HostItem last = BastrelItemGetLastChild(m_outline, m_item);
    const HostItem made = BastrelItemInsert(m_outline, m_item, last, type);
    if (!made) return 0;
    CGItemJournal* journal = CGItemJournal::Current();
    if (journal) journal->Inserted(m_outline, made);
    // The item stays only if the outline passes its check and the class of out takes the type.
    if (CheckOutline() && out.Attach(m_outline, made)) return 1;
    // An item the caller cannot hold would stay in the outline unseen.
    BastrelItemDelete(m_outline, made);
    if (journal) journal->Dropped(made);
    return 0;
}

int CGItem::InsertChildIn(LONG section, LONG type, CGItem& out) {
    // A plain copy can move to a section of any type, whatever the class of this object. Section 0
    // leaves it here; a missing section is not created.
    CGItem target(*this);
    if (section && !FindChildOfType(section, target, 1)) return 0;
    if (target.IsInsertBlocked()) return 0;
    return target.InsertChild(type, out);
}

int CGItem::AddChildWithText(LONG type, const char* text, LONG section, const char* note) {
    CGItem made;
    return AddChildWithTextTo(made, type, text, section, note);
}

int CGItem::AddChildWithTextTo(CGItem& out, LONG type, const char* text, LONG section, const char* note) {
    CGItem made;
    if (!InsertChildIn(section, type, made)) return 0;
    // The item is added whole or not at all.
    if ((text && *text && !made.PutText(text, 0)) || (note && !made.SetNoteText(note))) {
        made.Delete();
        return 0;
    }
    // The class of out is tested last; if it refuses, the finished item is deleted too.
    return out.Attach(made.GetOutline(), made.GetItem()) ? 1 : (made.Delete(), 0);
}

// An invalid item also answers 0, so 0 alone does not promise that an insertion will work.
LONG CGItem::IsInsertBlocked() const { return IsValid() ? BastrelItemQuery427(m_outline, m_item) : 0; }

int CGItem::CheckOutline() const {
    return IsValid() && BastrelOutlineQuery620(m_outline) && BastrelOutlineQuery621(m_outline) ? 1 : 0;
}

LONG CGItem::SetModified(LONG a, LONG b) { return BastrelItemSetModified(m_outline, m_item, 1, a, b); }

LONG CGItem::GetNumber(LONG a, LONG b) const {
    LONG kind = 5;
    return BastrelItemGetNumber(m_outline, m_item, a, b, &kind);
}

void CGItem::Refresh(LONG part) { BastrelItemRefresh(m_outline, m_item, part); }

LONG CGItem::QueryValue564(const char* value) { return BastrelItemQuery564(m_outline, m_item, value); }

void CGItem::SetOutlineState561(LONG flag) { BastrelOutlineQuery561(m_outline, flag); }

LONG CGItem::GetNamedData(const char* name, CHostString& out) const {
    HostString data = 0;
    const LONG found = BastrelItemGetData(m_outline, m_item, name, &data);
    if (found) out = data;
    // Freed whatever the host answered, since a handle may have been filled in either case.
    if (data) BastrelStringFree(data);
    return found;
}

LONG CGItem::SetNamedData(const char* name, const void* buffer, LONG size) {
    if (size == 0) {
        if (!buffer) return 0;
        // "abc" is stored as 4 bytes; with a size given, the buffer needs no terminator.
        size = static_cast<LONG>(std::strlen(static_cast<const char*>(buffer)) + 1);
    }
    if (CGItemJournal* journal = CGItemJournal::Current()) journal->SettingData(m_outline, m_item, name);
    return BastrelItemSetData(m_outline, m_item, name, buffer, size);
}

LONG CGItem::DeleteNamedData(const char* name) {
    // Told while the old data still exists, as for a write.
    if (CGItemJournal* journal = CGItemJournal::Current()) journal->SettingData(m_outline, m_item, name);
    return BastrelItemDeleteData(m_outline, m_item, name);
}

LONG CGItem::SetNamedNumber(const char* name, LONG value) {
    if (CGItemJournal* journal = CGItemJournal::Current()) journal->SettingData(m_outline, m_item, name);
    return BastrelItemSetData(m_outline, m_item, name, &value, sizeof value);
}

LONG CGItem::GetNamedNumber(const char* name, LONG missing) const {
    KitString data;
    if (!BastrelItemGetData(m_outline, m_item, name, &data.handle)) return missing;
    // Read no further than the bytes the kit holds: a shorter value is its low bytes.
    LONG length = 0;
    const char* bytes = BastrelStringLock(data.handle, &length);
    if (!bytes) return missing;
    // Starting from zero fills the missing high bytes: the two bytes FF FF read as 65535, not -1.
    // Empty data gives 0, not the missing value.
    LONG value = 0;
    std::memcpy(&value, bytes, static_cast<size_t>(length < 4 ? length : 4));
    return value;
}
