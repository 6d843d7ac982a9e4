// Walks over a subtree of the outline in pre-order, handing each item to a visitor;
// the visitors that match, replace, collect for deletion and collect a marked range
// of lines.
#pragma once
#include "gitem.h"

class CGItemVisitor : public CGObject {
public:
    CGItemVisitor() = default;
    virtual int Visit(CGItem& item) = 0;
    virtual int IsFound() const { return m_found; }
    virtual void Reset() { m_found = 0; }

protected:
    int m_found = 0;
};

// Finds an item by its text: whole or partial, with or without regard to case.
class CGTextMatcher : public CGItemVisitor {
public:
    CGTextMatcher(const char* pattern, int matchCase, int partial);
    // A new pattern, made ready as the constructor makes it.
    void SetPattern(const char* pattern);
    int Visit(CGItem& item) override;

protected:
    // The text compared for the item.
    virtual CHostString TextOf(const CGItem& item) const;
    // Whether the text matches the pattern under the flags.
    int Matches(const char* text) const;
    // Where the pattern stands in the text (in its upper-cased copy without regard to
    // case), or -1.
    int FindIn(const char* text) const;

    int m_matchCase = 0;
    int m_partial = 0;
    CHostString m_pattern;
};

// Matches "<type name> <text>", so that a statement is found with its keyword.
class CGTypedTextMatcher : public CGTextMatcher {
public:
    using CGTextMatcher::CGTextMatcher;

protected:
    CHostString TextOf(const CGItem& item) const override;
};

// Replaces the pattern in every item of the walk (the first occurrence in each text);
// counts the texts changed. It never reports a find, so the walk covers the subtree.
class CGTextReplacer : public CGTextMatcher {
public:
    CGTextReplacer(const char* pattern, const char* replacement, int matchCase, int partial);
    int Visit(CGItem& item) override;
    int GetCount() const { return m_count; }

private:
    CHostString m_replacement;
    int m_count = 0;
};

// Collects the matching items (but the one to skip) during the walk and deletes them
// when it goes, so that the walk never steps on a removed item.
class CGItemDeleter : public CGTextMatcher {
public:
    CGItemDeleter(const char* pattern, int matchCase, int partial, HostItem skip);
    CGItemDeleter(const CGItemDeleter&) = delete;
    CGItemDeleter& operator=(const CGItemDeleter&) = delete;
    ~CGItemDeleter() override;
    int Visit(CGItem& item) override;
    const CGObjectList& GetCollected() const { return m_collected; }

private:
    HostItem m_skip = 0;
    int m_done = 0;
    CGObjectList m_collected;
};

// Collects the lines from the begin marker to the end marker (both included) into the
// caller's list; reports a find at the end marker.
class CGMarkerRange : public CGItemVisitor {
public:
    CGMarkerRange(const char* beginMarker, const char* endMarker, CGObjectList& target);
    void SetBeginMarker(const char* text) { m_begin = text; }
    void SetEndMarker(const char* text) { m_end = text; }
    int Visit(CGItem& item) override;

private:
    CHostString m_begin;
    CHostString m_end;
    CGObjectList* m_target;
    int m_inside = 0;
};

class CGItemWalker : public CGObject {
public:
    explicit CGItemWalker(CGItemVisitor& visitor) : CGObject(visitor.IsValid()), m_visitor(&visitor) {}
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual int IsDone() const { return m_done; }
    virtual CGItem Current() const = 0;
    // Visits until the visitor reports a find (1) or the walk ends (0).
    virtual int Walk();

protected:
    CGItemVisitor* m_visitor;
    int m_done = 0;
};

// Pre-order over the subtree of the start item, the start first; never leaves it.
class CGTreeWalker : public CGItemWalker {
public:
    CGTreeWalker(const CGItem& start, CGItemVisitor& visitor);
    void First() override;
    void Next() override;
    CGItem Current() const override { return m_current; }
    virtual void Climb();
    virtual void Restart(const CGItem& item);

private:
    CGItem m_root;
    CGItem m_parent;
    CGItem m_current;
};

// Deletes the items in list order, passing over any whose ancestor is in the list: that
// one's deletion takes them along. The number deleted.
int DeleteCollectedItems(const CGObjectList& items);
// The same: 1 when every one went, 0 when the outline refused a deletion.
int DeleteCollectedWhole(const CGObjectList& items);
