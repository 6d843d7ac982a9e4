// The code writer of a data-source window: the class functions generated for the
// source, the lines written into them for each visualizer and commander wired to it and
// for each data item, the "SAM_Create" block of each wired window, and the removal and
// renaming of those lines. Every operation answers 1 or 0; none lets an exception out.
#pragma once
#include <functional>
#include <vector>
#include "gcontainer.h"
#include "gwiredlines.h"

class CGActionBlock;
class CGFunction;
class CGWiredChild;
class CGWiredCommander;
class CGWiredVisualizer;

// The texts that mark what the writer owns.
extern const char* const kGeneratedFunctionComment;
extern const char* const kGeneratedBeginText;
extern const char* const kGeneratedEndText;

class CGWiredSource : public CGContainer {
    DECLARE_DYNAMIC(CGWiredSource)
public:
    CGWiredSource() = default;
    CGWiredSource(HostOutline outline, HostItem item) : CGContainer(outline, item) {}
    CGWiredSource(const CGWiredSource&) = default;
    CGWiredSource& operator=(const CGWiredSource&) = default;
    using CGWindow::operator=;

    int AcceptsType(LONG type) const override;

    // Virtual operations added, in their order.
    // Wiring a window already wired to this source writes the whole form again, so that
    // its code is what a fresh wiring under the present names and values makes; a new
    // window's lines are added. A refreshed window's item list naming anything but the
    // source's data items fails. A null, empty or blank command or item list answers 0 with nothing written; so does a command that is the name of a data item of the source
    // (one Enable function cannot serve both), whose "SAM_Create" block then says so.
    virtual int WireCommander(const char* command, CGWiredCommander& commander);
    virtual int WireVisualizer(const char* itemList, CGWiredVisualizer& visualizer);
    // The class functions, each with the generated comment; "WIRED" is set once all of
    // them are written.
    virtual int GenerateFunctions();
    virtual LONG IsWired();
    virtual int IsVisualizerListed(const char* name);
    virtual int IsCommanderListed(const char* name);
    virtual int SetWired(LONG value);
    virtual int RenameSymbol(CGWindow& window);
    virtual int RemoveCommanderCode(CGWiredCommander& commander);
    // Gives the window's own uses of its name in the generated lines its new name and
    // records it as "SYMBOLNAME" and "WIREDNAME".
    virtual int UpdateSymbolName(CGWindow& window);
    // Deletes the lines that use the visualizer inside the generated functions, and its
    // "SAM_Create" block; the user's own lines and other windows' lines stay. What then
    // serves no window goes too: an item's branches, its Enable function and the calls
    // of it.
    virtual int RemoveGeneratedCode(CGWiredVisualizer& visualizer);
    // Wires the source and every visualizer and commander of its form that names it (or
    // that it holds, without a name); a window naming another source of the form is that
    // source's. A window whose value is empty is passed over, and so is a commander
    // refused as WireCommander refuses it.
    virtual int WireChildren();

    // Every change above is whole or not made: one that fails leaves the form as it was
    // (a retry then ends as a fresh change), answers 0 and says here which window and
    // why. Empty after a change that was made.
    const CHostString& GetLastFailure() const { return m_failure; }

    // The source given a new name: the windows wired to it follow (those that named it
    // by its old name name it by the new one) and the form is wired again. 1 when there
    // was nothing to follow.
    int UpdateSourceName();

    // A commander's generated lines given its new name: the name recorded as
    // "WIREDNAME" becomes the commander's own in its lines and in "WIREDNAME".
    int UpdateCommanderName(CGWiredCommander& commander);

    // The writers of one visualizer into the generated functions.
    int WriteRefresh(const char* itemList, CGWiredVisualizer& visualizer);
    int WriteClear(const char* itemList, CGWiredVisualizer& visualizer);
    int WriteOnPopulate(const char* itemList, CGWiredVisualizer& visualizer);
    int WriteIsDataValid(const char* itemList, CGWiredVisualizer& visualizer);
    int WriteEnableVisualizer(const char* itemList, CGWiredVisualizer& visualizer);
    int WriteEnableFunctions(const char* itemList, CGWiredVisualizer& visualizer);
    // A linked item list's items disabled, one call each, and the visualizer marked.
    int WriteDisableLinks(const char* itemList, CGWiredVisualizer& visualizer);
    // The window's "SAM_Create" block, all four lines or none, in place of an earlier one.
    int GenerateCreateBlock(CGWiredChild& window);

private:
    // What wiring one window came to.
    enum WireResult { kWireFailed = 0, kWired = 1, kWireRefused = 2 };

    // Runs the change (answering a WireResult) against a capture of the form, which is
    // put back when it fails; the window is the one a failure is told of.
    int changeWhole(const CGItem& window, const std::function<int()>& change);
    // The first failure of a change, told of the window.
    void failAt(const CGItem& window, const char* why);
    // Whether the window's name can stand in the generated lines; says why not.
    int nameWritable(const CGItem& window);
    // Whether the window names this source (or, naming none, stands in it).
    int wiresHere(const CGItem& window);

    int wireChildren();
    int generateFunctions();
    // Wires the windows in their order as WireChildren does; the changed window (when
    // given) with the value given. 0 at the first failure; the changed window's own
    // result in changedResult.
    int wireWindows(const CGObjectList& windows, const CGItem* changed, const char* value, int* changedResult);
    // Every window's lines out and the form wired again; the changed window's result (or
    // kWired without one), or kWireFailed when any window failed.
    int rewireForm(CGWiredChild* changed, const char* value);
    // When the window was wired to this source: its "SAM_Create" block out and its
    // records gone, its name added to names. 0 when the outline refused a deletion.
    int unwireWindow(const CGItem& window, std::vector<CHostString>& names);
    // The window's "SAM_Create" block out: 1 when gone (or never there).
    static int deleteCreateBlock(CGWindow& window);
    int wireVisualizer(const char* itemList, CGWiredVisualizer& visualizer);
    int wireCommander(const char* command, CGWiredCommander& commander);
    // Whether the window's recorded wiring is into this source.
    int isRecordedHere(const CGItem& window);
    int removeCode(CGWiredChild& window, const char* recordedKey);
    int updateSymbolName(CGWindow& window);
    // The window's own uses of the old name in the generated lines become the new name.
    int renameWindowLines(CGWindow& window, const char* old, const char* now);
    int generateCreateBlock(CGWiredChild& window);
    // The window's "SAM_Create" block with these lines between the markers.
    int writeCreateBlock(CGWiredChild& window, const std::vector<CString>& lines);
    // The actions of the "Enable" function of the name, made when missing (with a use
    // count when counted), with the cursor on its Items block's end marker. 0 when the
    // function there is of the other kind: a data item's is counted, a command's not.
    int enableFunctionActions(const char* name, bool counted, CGActionBlock& actions);
    // The "Enable" function of the name, and whether it is counted (a data item's).
    int findEnableFunction(const char* name, CGFunction& function, bool* counted);
    // Whether the name is one of the source's data items: a window of the source, or an
    // item a visualizer of the form shows (without regard to case, as the host finds
    // functions).
    int isDataItem(const char* name);
    // Whether the item list names an item whose "Enable" function is a command's.
    int meetsCommandFunction(const char* itemList);
    // The actions of the named function of this source.
    int actionsOf(const char* function, CGActionBlock& block);
    // The source the window's lines were written into ("WIREDSOURCE"): this one, or the
    // window of that name beside it; when no window bears that name any more (the source
    // was renamed), this one if it holds the window's lines.
    int recordedTarget(const CGItem& window, CGWiredSource& target);
    // After a change of a window whose lines were found here under the source's old
    // name: its records and its "SAM_Create" block name the source as it is now.
    int followSource(CGWiredChild& window);
    // Whether "MASTER LINKS" links the item list.
    int isLinked(const char* itemList);
    // The item lists that "MASTER LINKS" links.
    std::vector<CHostString> linkedItemLists();

    // Which window a generated line is.
    // The lines of the generated functions (and of the "Enable" functions the writer
    // writes into) that use the window of that name.
    NamingLines collectNamingLines(const char* name);
    // Within a change: the lines of those names read at once, in one walk.
    void readNamingLines(const std::vector<CHostString>& names);
    // The lines that use a window of any of the names.
    NamingLines collectNamingLines(const std::vector<CHostString>& names);
    // Hands every line of the naming functions to the callback, in their order, with
    // whether it is a Set of a window; the functions section, or 0 without one.
    HostItem forEachNamingLine(const std::function<void(CGItem&, bool)>& each);
    // Those of them that carry the owner mark.
    NamingLines ownLines(const char* name, const char* owner);
    // The windows of the source's form, nested containers included.
    int formWindows(CGObjectList& windows);
    // A mark no window or line of the form carries yet.
    CHostString newOwnerMark();
    // Before a window's lines are written: the lines already using its name (into
    // before), and the window's mark, which it needs when unmarked lines use its name.
    CHostString claimName(CGWiredChild& window, std::vector<HostItem>& before);
    // After: the window's new lines take its mark.
    void markNewLines(const char* name, const std::vector<HostItem>& before, const char* owner);
    // Once one window alone uses the name, its lines and it lose their mark.
    void settleName(const char* name);
    // After a window's lines went: the item branches, Enable functions, their calls and
    // the disabled links that no wired window (but the leaving one) needs any more.
    // 0 when the outline refused a deletion.
    int tidyItemCode(const CGItem& leaving);

    CHostString m_failure;
};
