// What the outline classes change in an outline, kept while a journal is open on the
// thread so that a change that fails can be taken back: items inserted go again, items
// deleted come back with their type, text, the code writer's named data and their
// children (as new items: the kit gives no handle twice), texts, parts and named data
// get their earlier values. Keeping an account costs what the change does, never what
// the outline holds, so a change of one window of a large form stays as cheap as its
// lines. One journal at a time per thread: an inner one stands in for the outer one,
// and what it kept passes to the outer one when it closes, so that the outer one can
// still take all of it back.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bastrel.h"

class CGItemJournal {
public:
    CGItemJournal();
    CGItemJournal(const CGItemJournal&) = delete;
    CGItemJournal& operator=(const CGItemJournal&) = delete;
    ~CGItemJournal();

    // The journal open on this thread, or null.
    static CGItemJournal* Current();

    // Told by the classes, each before (or, for an insertion, after) the kit's call.
    void Inserted(HostOutline outline, HostItem item);
    // The insertion taken back by the caller itself at once.
    void Dropped(HostItem item);
    // False when what is deleted cannot be read whole: the deletion must not be made.
    bool Deleting(HostOutline outline, HostItem item);
    // The deletion just told of was refused by the kit: the item is still there.
    void NotDeleted(HostOutline outline, HostItem item);
    void SettingText(HostOutline outline, HostItem item);
    void SettingPart(HostOutline outline, HostItem item, LONG part);
    void SettingData(HostOutline outline, HostItem item, const char* name);

    // Everything kept, taken back in reverse order: 1 when every step was made. The
    // journal is empty afterwards.
    int Undo();

private:
    struct Datum {
        std::string name;
        bool present = false;
        std::string bytes;
    };
    struct Node {
        HostItem item = 0;
        LONG type = 0;
        std::string text;
        std::vector<Datum> data;
        std::vector<Node> children;
    };
    enum Kind { kInserted, kDeleted, kText, kPart, kData };
    struct Entry {
        Kind kind;
        HostOutline outline;
        HostItem item;       // the item changed; for a deletion, its parent
        HostItem previous;   // a deletion: the sibling before the item, 0 when first
        LONG part;
        std::string text;    // the earlier text or the datum's name
        Datum datum;
        std::unique_ptr<Node> deleted;
        bool dropped = false;
    };

    bool capture(HostOutline outline, HostItem item, Node& node);
    // An item made anew in place of the captured one: its sections matched to the
    // captured children by type; the handles of old and new noted.
    bool rebuild(HostOutline outline, const Node& node, HostItem item);
    bool restoreOwn(HostOutline outline, const Node& node, HostItem item);
    // The item that now stands for a handle the journal kept; 0 when it is gone.
    HostItem now(HostItem item) const;
    // Whether the item was made in this journal (its text and data need no account).
    bool madeHere(HostItem item) const { return m_made.count(item) != 0; }
    // The item and every item under it no longer live (or, live, live again).
    void markGone(HostOutline outline, HostItem item, bool gone = true);

    CGItemJournal* m_outer;
    std::vector<Entry> m_entries;
    std::unordered_set<HostItem> m_made;
    std::unordered_set<HostItem> m_gone;
    std::unordered_map<HostItem, HostItem> m_remade;
};
