/*
 * Reads, compares and records the named properties that tie a window to its data source, and
 * passes the host's notifications on to that source. A notification arrives as an outline and an
 * item; a visualizer built on them finds the source window, and the source then formats the window
 * or edits its generated lines. The plain properties hold the wiring as it is now, the "WIRED"
 * ones the wiring last recorded.
 */
#include "gwired.h"

#include <string>

#include "gdatasource.h"
#include "gwiredsource.h"

CHostString GetPropertyText(const CGItem& item, const char* key) {
    CHostString text;
    item.GetNamedData(key, text);
    return text;
}

int HasProperty(const CGItem& item, const char* key) {
    CHostString text;
    return item.GetNamedData(key, text) ? 1 : 0;
}

// A null text is stored as an empty one.
int SetPropertyText(CGItem& item, const char* key, const char* text) {
    return item.SetNamedData(key, text ? text : "", 0) ? 1 : 0;
}

// ---------------------------------------------------------------------------------

int CGWiredChild::IsRecorded() const { return GetPropertyText(*this, RecordedKey()).IsEmpty() ? 0 : 1; }

int CGWiredChild::WiringChanged() const {
    return GetPropertyText(*this, ValueKey()) != GetPropertyText(*this, RecordedKey()) ||
                   GetPropertyText(*this, "SOURCE") != GetPropertyText(*this, "WIREDSOURCE")
               ? 1
               : 0;
}

// With host name "df1", value "a,b" and source "tbl1", an empty text becomes "df1a_b_tbl1". The
// caller's text is changed too, which is how PutText learns the name made here.
int CGWiredChild::putNamedText(CHostString& text, int raw) {
    if (text.IsEmpty()) {
        // The host names the window between the brackets of an update.
        BastrelOutlineQuery561(m_outline, 1);
        BastrelItemQuery661(m_outline, m_item);
        BastrelOutlineQuery561(m_outline, 0);
        std::string fields = std::string(static_cast<const char*>(m_value)) + "_" + static_cast<const char*>(m_source);
        // A name the generated lines can hold: the item list's commas (and anything else
        // no name holds) become "_", so that the window can be wired under it.
        for (char& c : fields)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) c = '_';
        // Read after the host has named the window, since the trimmed outline text is that name.
        // It is joined as it stands; the replacement above touches the two fields alone.
        text = GetName();
        text += fields.c_str();
    }
    return CGItem::PutString(text, raw);
}

// ---------------------------------------------------------------------------------

CGWiredVisualizer::CGWiredVisualizer(HostOutline outline, HostItem item) : CGWiredChild(outline, item) {
    // Both fields are copies taken now: a property changed later does not reach this object, while
    // WiringChanged reads the properties afresh.
    m_value = GetPropertyText(*this, "ITEM");
    m_source = GetPropertyText(*this, "SOURCE");
}

int CGWiredVisualizer::PutText(const char* text, int raw) {
    CHostString set(text);
    if (!putNamedText(set, raw)) return 0;
    // Stores the text as putNamedText left it, so a name made for an empty text is the one
    // recorded.
    return SetPropertyText(*this, "SYMBOLNAME", set);
}

int CGWiredVisualizer::GetSourceWindow(CGItem& out) const {
    CGWindow found;
    if (m_source.IsEmpty()) {
        // The window that holds the visualizer, attached as a named one would be, so a
        // data-source window loads its plug-in here too.
        if (!FindContainer(found, 0)) return 0;
        return out.Attach(found.GetOutline(), found.GetItem());
    }
    // A named source may lie anywhere in the form, so the search starts from the top-level window
    // and goes down through all levels.
    if (!FindContainer(found, 1)) return 0;
    CGContainer top;
    top.Adopt(found);
    return top.FindChildWindowDeep(m_source, out);
}

int CGWiredVisualizer::RecordWiring() {
    CHostString item;
    // The fallbacks are for absent properties. A window "name1" inside "tbl1" with neither
    // property records "name1" as its item and "tbl1" as its source.
    if (!GetNamedData("ITEM", item)) item = GetName();
    CHostString source;
    if (!GetNamedData("SOURCE", source)) {
        CGWindow container;
        if (!FindContainer(container, 0)) return 0;
        source = container.GetTrimmedText();
    }
    return SetPropertyText(*this, "WIREDITEM", item) && SetPropertyText(*this, "WIREDSOURCE", source) &&
                   SetPropertyText(*this, "WIREDNAME", GetName())
               ? 1
               : 0;
}

LONG CGWiredVisualizer::NotifyFormat(HostOutline outline, HostItem item) {
    if (!outline || !item) return 0;
    CGWiredVisualizer visualizer(outline, item);
    CGDataSourceWindow source;
    // A visualizer without a source window is left unformatted, and the result is still 1.
    if (visualizer.GetSourceWindow(source)) source.FormatVisualizer(visualizer);
    return 1;
}

LONG CGWiredVisualizer::NotifyChanged(HostOutline outline, HostItem item, LONG detail) {
    if (!outline || !item || (detail != 1 && detail != 4)) return 0;
    // A data-source window renamed: its windows follow it.
    if (detail == 4 && !HasProperty(CGItem(outline, item), "WIREDITEM") &&
        !HasProperty(CGItem(outline, item), "WIREDCOMMAND")) {
        // The type is tested before attaching. An item that is no wired source falls through and
        // is treated as a window that may belong to one.
        CGWiredSource renamed;
        if (renamed.AcceptsType(BastrelItemGetType(outline, item)) && renamed.Attach(outline, item) &&
            renamed.IsWired())
            return renamed.UpdateSourceName();
    }
    // This object finds the source for commanders as well: its constructor reads "SOURCE", while a
    // commander's own fields stay empty.
    CGWiredVisualizer visualizer(outline, item);
    CGWiredSource source;
    if (!visualizer.GetSourceWindow(source) || !source.IsWired()) return 0;
    // A wired commander's lines are found by its own records, not a visualizer's.
    CGWiredCommander commander(outline, item);
    if (commander.IsRecorded())
        return detail == 1 ? source.RemoveCommanderCode(commander) : source.UpdateCommanderName(commander);
    return detail == 1 ? source.RemoveGeneratedCode(visualizer) : source.UpdateSymbolName(visualizer);
}

// ---------------------------------------------------------------------------------

int CGWiredCommander::PutText(const char* text, int raw) {
    CHostString set(text);
    return putNamedText(set, raw);
}

int CGWiredCommander::RecordWiring() {
    CHostString command;
    CHostString source;
    // There are no fallbacks here as there are for a visualizer: nothing is written unless both
    // properties are present.
    if (!GetNamedData("COMMAND", command) || !GetNamedData("SOURCE", source)) return 0;
    return SetPropertyText(*this, "WIREDCOMMAND", command) && SetPropertyText(*this, "WIREDSOURCE", source) &&
                   SetPropertyText(*this, "WIREDNAME", GetName())
               ? 1
               : 0;
}
