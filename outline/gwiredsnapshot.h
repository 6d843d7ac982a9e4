// What a form held before the code writer changed it, to put back when the change
// fails: a wiring, a re-wiring, a rename or a removal either ends whole or leaves the
// form as it was. Items still there keep their handles (the design environment holds
// them); items the change added go, and items it deleted come back as new items with
// their type, text, the writer's named data and their children.
#pragma once
#include <string>
#include <vector>

#include "bastrel.h"

class CGFormSnapshot {
public:
    // Captures the subtree under root; Taken() tells whether the capture is whole (a
    // change must not start without it).
    CGFormSnapshot(HostOutline outline, HostItem root);
    CGFormSnapshot(const CGFormSnapshot&) = delete;
    CGFormSnapshot& operator=(const CGFormSnapshot&) = delete;

    bool Taken() const { return m_taken; }
    // The subtree as it was captured: 1 when every step of the way back was made.
    int Restore() const;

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

    bool capture(HostItem item, Node& node);
    // An item that is still there: its text, data and children as captured.
    bool restoreLive(const Node& node, HostItem item) const;
    // An item made anew (with the sections its kind comes with): the same, its
    // sections matched to the captured children by type.
    bool rebuild(const Node& node, HostItem item) const;
    bool restoreOwn(const Node& node, HostItem item) const;
    std::vector<HostItem> children(HostItem item) const;

    HostOutline m_outline;
    Node m_root;
    bool m_taken = false;
};
