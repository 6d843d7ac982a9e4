// A cursor over the statement lines of an actions section: lines are inserted after
// the current line, blocks are stepped into and out of, and ranges between marker
// lines are found and deleted.
#pragma once
#include "gitem.h"

// Hears of every line an action block inserts on its thread while it is installed, so
// that what keeps an account of the lines of a tree hears of the new ones without
// walking the tree again. One at a time; an inner one stands in for the outer one
// until it goes.
class CGLineObserver {
public:
    CGLineObserver();
    CGLineObserver(const CGLineObserver&) = delete;
    CGLineObserver& operator=(const CGLineObserver&) = delete;
    virtual ~CGLineObserver();
    virtual void LineInserted(HostOutline outline, HostItem line) = 0;
    // The one installed on this thread, or null.
    static CGLineObserver* Current();

private:
    CGLineObserver* m_outer;
};

class CGActionBlock : public CGItem {
    DECLARE_DYNAMIC(CGActionBlock)
public:
    CGActionBlock() = default;
    // Takes the item as the block, before its first line.
    CGActionBlock(HostOutline outline, HostItem item);
    CGActionBlock(const CGActionBlock&) = default;
    CGActionBlock& operator=(const CGActionBlock&) = default;
    CGActionBlock& operator=(const CGItem& other);

    int Attach(HostOutline outline, HostItem item) override;
    int AcceptsType(LONG type) const override;
    // Searches the block; on a find the position moves to the matching line.
    int FindText(const char* text, int matchCase, int partial, int withType) override;

    // Line 0: the block's first line.
    int SetPosition(HostItem line);
    // Inserts the line after the current one and moves there: 1, or 0 with nothing
    // inserted (a line the host cannot read, or one whose text it refuses).
    int AddLine(const char* text);
    // Inserts the line before the current one.
    int AddLineAfterNext(const char* text);
    int StepIn();
    int StepOut();
    int SetBookmark(int n);
    int GoToBookmark(int n);
    int CollectBetweenMarkers(const char* beginMarker, const char* endMarker, CGObjectList& list);
    // Deletes a complete range from the begin marker to the end marker, both included:
    // 1, or 0 with nothing deleted when the range is missing or has no end.
    int DeleteBetweenMarkers(const char* beginMarker, const char* endMarker);

    HostItem GetCurrentLine() const { return m_current; }
    HostItem GetParentLine() const { return m_parent; }
    LONG GetDepth() const { return m_depth; }

private:
    void takeBlock();

    HostItem m_current = 0;
    HostItem m_parent = 0;
    HostItem m_grandparent = 0;
    LONG m_depth = 0;
    HostItem m_bookmarks[4] = {};
    DWORD m_reserved = 0;
};
#if defined(__i386__)
static_assert(sizeof(CGActionBlock) == 56, "the item's fields, then the cursor");
#endif
