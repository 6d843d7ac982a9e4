// The windows wired to a data-source window by their named properties: visualizers
// (classes derived from "cksDataVisualizer") show data items of the source, commanders
// ("cksDataCommander") run one of its commands. Their objects read and record the
// wiring, find the data-source window, name a new window, and carry the entry points
// of the design environment's notifications about them.
#pragma once
#include "gcontainer.h"

// The named text property of the item; empty when it has none.
CHostString GetPropertyText(const CGItem& item, const char* key);
// Whether the item has the property at all.
int HasProperty(const CGItem& item, const char* key);
// Stores the text with its terminator under the key.
int SetPropertyText(CGItem& item, const char* key, const char* text);

// What visualizers and commanders share: two texts read from the window's properties
// (the wired value and the source's name) and the wiring they compare and record.
class CGWiredChild : public CGChildWindow {
public:
    CGWiredChild() = default;
    CGWiredChild(HostOutline outline, HostItem item) : CGChildWindow(outline, item) {}
    CGWiredChild(const CGWiredChild&) = default;
    CGWiredChild& operator=(const CGWiredChild&) = default;
    using CGWindow::operator=;

    // The recorded wired value exists and is not empty.
    int IsRecorded() const;
    // The wiring now differs from what was recorded (exact comparison; an absent
    // property reads as empty).
    int WiringChanged() const;
    // The window's name: its trimmed outline text.
    CHostString GetName() const { return GetTrimmedText(); }

    // The property holding what the window is wired to, and the one recording it.
    virtual const char* ValueKey() const = 0;
    virtual const char* RecordedKey() const = 0;

protected:
    // An empty text becomes the host's default name followed by the two fields, "_"
    // between them; the text is set as PutString sets it, into text.
    int putNamedText(CHostString& text, int raw);

    CHostString m_value;
    CHostString m_source;
};

class CGWiredVisualizer : public CGWiredChild {
public:
    CGWiredVisualizer() = default;
    // Reads "ITEM" and "SOURCE" (an absent property leaves its field empty).
    CGWiredVisualizer(HostOutline outline, HostItem item);
    CGWiredVisualizer(const CGWiredVisualizer&) = default;
    CGWiredVisualizer& operator=(const CGWiredVisualizer&) = default;
    using CGWindow::operator=;

    const char* ValueKey() const override { return "ITEM"; }
    const char* RecordedKey() const override { return "WIREDITEM"; }

    // Sets the text (an empty one named by the host, see CGWiredChild) and stores the
    // text set as "SYMBOLNAME".
    int PutText(const char* text, int raw) override;

    // The data-source window the visualizer is wired to, attached to out (under out's
    // own type test; a data-source window loads its plug-in there): the window named
    // by "SOURCE" in the visualizer's form, or the window that directly contains it.
    // 0 when there is none or out does not take it.
    int GetSourceWindow(CGItem& out) const;
    // Writes "WIREDITEM" ("ITEM", else the own name), "WIREDSOURCE" ("SOURCE", else the
    // containing window's name) and "WIREDNAME", in that order: 0 at the first failure.
    int RecordWiring();

    const CHostString& GetItemList() const { return m_value; }
    const CHostString& GetSourceName() const { return m_source; }

    // The design environment's notifications about a visualizer: format it through the
    // data source's plug-in (1; 0 for a null outline or item), and a change (detail 1
    // removed: its generated lines go; detail 4 renamed: they take the new name) when
    // its source is wired. Exceptions are the caller's.
    static LONG NotifyFormat(HostOutline outline, HostItem item);
    static LONG NotifyChanged(HostOutline outline, HostItem item, LONG detail);
};

class CGWiredCommander : public CGWiredChild {
public:
    // The two fields stay empty: a commander's generated name ends in "_".
    CGWiredCommander() = default;
    CGWiredCommander(HostOutline outline, HostItem item) : CGWiredChild(outline, item) {}
    CGWiredCommander(const CGWiredCommander&) = default;
    CGWiredCommander& operator=(const CGWiredCommander&) = default;
    using CGWindow::operator=;

    const char* ValueKey() const override { return "COMMAND"; }
    const char* RecordedKey() const override { return "WIREDCOMMAND"; }

    int PutText(const char* text, int raw) override;
    // "COMMAND" and "SOURCE" must both be there; writes "WIREDCOMMAND", "WIREDSOURCE"
    // and "WIREDNAME" in that order: 0 at the first failure.
    int RecordWiring();
};

#if defined(__i386__)
static_assert(sizeof(CGWiredVisualizer) == 48, "the child window, then the item list and the source");
static_assert(sizeof(CGWiredCommander) == 48, "the child window, then the command and the source");
#endif
