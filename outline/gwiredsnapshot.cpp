#include "gwiredsnapshot.h"

#include <algorithm>

namespace {

// The named data the code writer reads or writes on a form's windows and lines; other
// data of an item is the user's and is never touched by a wiring.
constexpr const char* kWriterData[] = {"WIRED",      "WIREDITEM",  "WIREDCOMMAND", "WIREDSOURCE",
                                       "WIREDNAME",  "WIREDOWNER", "SYMBOLNAME"};

// A kit string freed with its owner.
struct OwnedString {
    HostString handle = 0;
    OwnedString() = default;
    OwnedString(const OwnedString&) = delete;
    OwnedString& operator=(const OwnedString&) = delete;
    ~OwnedString() {
        if (handle) BastrelStringFree(handle);
    }
    // The bytes held, or false when the kit gives no buffer.
    bool Read(std::string& out) const {
        LONG length = 0;
        const char* bytes = BastrelStringLock(handle, &length);
        if (!bytes) return false;
        out.assign(bytes, static_cast<size_t>(std::max<LONG>(length, 0)));
        return true;
    }
};

LONG lineCount(const std::string& text) { return 1 + static_cast<LONG>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

CGFormSnapshot::CGFormSnapshot(HostOutline outline, HostItem root) : m_outline(outline) {
    m_taken = root && capture(root, m_root);
}

std::vector<HostItem> CGFormSnapshot::children(HostItem item) const {
    std::vector<HostItem> found;
    for (HostItem c = BastrelItemGetFirstChild(m_outline, item); c; c = BastrelItemGetNextSibling(m_outline, c))
        found.push_back(c);
    return found;
}

bool CGFormSnapshot::capture(HostItem item, Node& node) {
    node.item = item;
    node.type = BastrelItemGetType(m_outline, item);
    OwnedString text;
    if (!node.type || !BastrelItemGetText(m_outline, item, 1, &text.handle)) return false;
    // An empty text may come back as no string at all.
    if (text.handle && !text.Read(node.text)) return false;
    // The kit's strings end with their terminator; the item's text is what comes before.
    node.text.erase(std::min(node.text.find('\0'), node.text.size()));
    for (const char* name : kWriterData) {
        OwnedString data;
        Datum datum{name, BastrelItemGetData(m_outline, item, name, &data.handle) != 0, {}};
        if (datum.present && data.handle && !data.Read(datum.bytes)) return false;
        node.data.push_back(std::move(datum));
    }
    for (HostItem child : children(item)) {
        node.children.emplace_back();
        if (!capture(child, node.children.back())) return false;
    }
    return true;
}

int CGFormSnapshot::Restore() const { return m_taken && restoreLive(m_root, m_root.item) ? 1 : 0; }

bool CGFormSnapshot::restoreOwn(const Node& node, HostItem item) const {
    bool whole = true;
    OwnedString text;
    std::string now;
    const bool read = BastrelItemGetText(m_outline, item, 1, &text.handle) && (!text.handle || text.Read(now));
    now.erase(std::min(now.find('\0'), now.size()));
    if (!read || now != node.text)
        whole = BastrelItemSetText(m_outline, item, node.text.c_str(), lineCount(node.text)) && whole;
    for (const Datum& d : node.data) {
        OwnedString data;
        std::string bytes;
        const bool present = BastrelItemGetData(m_outline, item, d.name.c_str(), &data.handle) != 0;
        if (present && data.handle) data.Read(bytes);
        if (!d.present) {
            if (present) whole = BastrelItemDeleteData(m_outline, item, d.name.c_str()) && whole;
        } else if (!present || bytes != d.bytes) {
            whole = BastrelItemSetData(m_outline, item, d.name.c_str(), d.bytes.data(),
                                       static_cast<LONG>(d.bytes.size())) &&
                    whole;
        }
    }
    return whole;
}

bool CGFormSnapshot::restoreLive(const Node& node, HostItem item) const {
    bool whole = restoreOwn(node, item);
    // What the change added goes first, so that what it deleted comes back in its place.
    std::vector<HostItem> live = children(item);
    for (HostItem c : live) {
        const bool captured = std::any_of(node.children.begin(), node.children.end(),
                                          [&](const Node& n) { return n.item == c; });
        if (!captured) whole = BastrelItemDelete(m_outline, c) && whole;
    }
    live = children(item);
    HostItem previous = 0;
    for (const Node& child : node.children) {
        if (std::find(live.begin(), live.end(), child.item) != live.end()) {
            whole = restoreLive(child, child.item) && whole;
            previous = child.item;
            continue;
        }
        const HostItem made = BastrelItemInsert(m_outline, item, previous, child.type);
        if (!made) return false;
        whole = rebuild(child, made) && whole;
        previous = made;
    }
    return whole;
}

bool CGFormSnapshot::rebuild(const Node& node, HostItem item) const {
    bool whole = restoreOwn(node, item);
    // The sections the kind comes with stand for the captured children of their type.
    std::vector<HostItem> sections = children(item);
    HostItem previous = 0;
    for (const Node& child : node.children) {
        const auto section = std::find_if(sections.begin(), sections.end(), [&](HostItem s) {
            return BastrelItemGetType(m_outline, s) == child.type;
        });
        HostItem made = 0;
        if (section != sections.end()) {
            made = *section;
            sections.erase(section);
        } else if (!(made = BastrelItemInsert(m_outline, item, previous, child.type))) {
            return false;
        }
        whole = rebuild(child, made) && whole;
        previous = made;
    }
    for (HostItem extra : sections) whole = BastrelItemDelete(m_outline, extra) && whole;
    return whole;
}
