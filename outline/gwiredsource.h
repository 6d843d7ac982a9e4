// The code writer of a data-source window: the class functions generated for the
// source, the lines written into them for each visualizer and commander wired to it and
// for each data item, the "SAM_Create" block of each wired window, and the removal and
// renaming of those lines. Every operation answers 1 or 0; none lets an exception out.
#pragma once
#include <vector>
#include "gcontainer.h"

class CGActionBlock;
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
    virtual int WireCommander(const char* command, CGWiredCommander& commander);
    virtual int WireVisualizer(const char* itemList, CGWiredVisualizer& visualizer);
    // The class functions, each with the generated comment; "WIRED" is set once all of
    // them are written, and a failed generation takes out the functions it added.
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
    // "SAM_Create" block; the user's own lines and other windows' lines stay.
    virtual int RemoveGeneratedCode(CGWiredVisualizer& visualizer);
    // Wires the source and every visualizer and commander of its form; a failure takes
    // out what this call wrote and answers 0, so that a later call wires it whole.
    virtual int WireChildren();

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
    int WriteDisableLinks(const char* itemList, CGWiredVisualizer& visualizer);
    // The window's "SAM_Create" block, all four lines or none, in place of an earlier one.
    int GenerateCreateBlock(CGWiredChild& window);

private:
    int wireChildren();
    int generateFunctions();
    int wireVisualizer(const char* itemList, CGWiredVisualizer& visualizer);
    int wireCommander(const char* command, CGWiredCommander& commander);
    int removeCode(CGWiredChild& window, const char* recordedKey);
    int updateSymbolName(CGWindow& window);
    // The window's own uses of the old name in the generated lines become the new name.
    int renameWindowLines(CGWindow& window, const char* old, const char* now);
    int generateCreateBlock(CGWiredChild& window);
    // The actions of the "Enable" function of the name, made when missing (with a use
    // count when counted), with the cursor on its Items block's end marker.
    int enableFunctionActions(const char* name, bool counted, CGActionBlock& actions);
    // The actions of the named function of this source.
    int actionsOf(const char* function, CGActionBlock& block);
    // The source the window's lines were written into ("WIREDSOURCE"): this one, or the
    // window of that name beside it.
    int recordedTarget(const CGItem& window, CGWiredSource& target);
    // The lines of the generated functions (and of the "Enable" functions the writer
    // writes into) that use the window of that name; assigns gets, line by line, whether
    // the line is a Set of the window itself.
    void collectNamingLines(const char* name, CGObjectList& lines, std::vector<bool>* assigns = nullptr);
};
