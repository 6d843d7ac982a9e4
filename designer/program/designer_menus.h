// The report designer program's menus: every command a user can give, under the menu a
// user looks for it in, each popup's access letters its own. Shared by the program and
// the tests that check the letters and play a user through them.
#pragma once
#include <windows.h>

#include <vector>

#include "plxdesign.h"

namespace dsnmenus {

// Keeps the menu layout as static data and turns it into Win32 menus in one pass. MakeMenuBar
// walks Menus() in order, makes a popup for each Menu and gives each designer command the id
// kMenuBase plus its number, writing that id into the caller's table as well. The two outputs
// therefore agree only when the bar and the table come from the same call. Separators and the CSV
// item get no table entry.
constexpr UINT kMenuBase = 1000;
// Compared with MenuItem::command before any base is added, so no designer command may have the
// number 900. As a menu id it stays below kMenuBase, where no designer id can fall: those are 1000
// plus a nonzero number.
constexpr UINT kNewFromCsv = 900;

struct MenuItem {
    // Any value other than 0 and kNewFromCsv is used as an index into the id table, so it must be
    // below DSN_COMMAND_COUNT.
    UINT command;  // 0: a separator
    // Not owned: the table points at string literals. Null for a separator, whose text is never
    // read.
    const char* text;
};
struct Menu {
    const char* title;
    std::vector<MenuItem> items;
};

// Every command a user can give, under the menu a user looks for it in. Help has no
// entry: the designer's help commands call a help file that does not exist here.
inline const std::vector<Menu>& Menus() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order of the menus matters: Player picks them by position (File 0, View 2, Insert
    // 3, Report 5), while items are searched by id and may move within their popup. A new item
    // needs a letter still free in its popup; Save As uses A because Save has S.
    static const std::vector<Menu> menus = {
        {"&File",
         {{DSNCMD_NEW, "&New"}, {kNewFromCsv, "New from &CSV File..."}, {DSNCMD_OPEN, "&Open..."},
          {DSNCMD_SAVE, "&Save"}, {DSNCMD_SAVEAS, "Save &As..."}, {DSNCMD_CLOSE, "Close &Report"}, {0, nullptr},
          {DSNCMD_LINKDATA, "&Link Data File..."}, {DSNCMD_UNLINKDATA, "&Unlink Data File"}, {0, nullptr},
          {DSNCMD_PRINT, "&Print..."}, {DSNCMD_PRINTDIRECT, "Print &Directly"}, {DSNCMD_PRINTSETUP, "Pr&int Setup..."},
          {DSNCMD_EXPORTTEXT, "&Export..."}, {DSNCMD_EXPORTCOPY, "Export a Cop&y..."}, {0, nullptr},
          {DSNCMD_EXIT, "E&xit"}}},
        {"&Edit",
         {{DSNCMD_UNDO, "&Undo"}, {0, nullptr}, {DSNCMD_CUT, "Cu&t"}, {DSNCMD_COPY, "&Copy"}, {DSNCMD_PASTE, "&Paste"},
          {DSNCMD_PASTEFROM, "Paste &From..."}, {DSNCMD_PASTETABS, "Paste Ta&b Settings"}, {DSNCMD_CLEAR, "Cl&ear"},
          {DSNCMD_SELECTALL, "&Select All"}, {0, nullptr}, {DSNCMD_INSERTLINE, "I&nsert Line"},
          {DSNCMD_LINKFIELDS, "Lin&k Fields"}, {DSNCMD_UNLINKFIELDS, "Un&link Fields"}, {0, nullptr},
          {DSNCMD_ALIGNLEFT, "&Align Left Sides"}, {DSNCMD_ALIGNCENTERS, "Ali&gn Centers"},
          {DSNCMD_ALIGNRIGHT, "Align &Right Sides"}, {DSNCMD_ALIGNTOGRID, "Align to Gri&d"}, {0, nullptr},
          {DSNCMD_LINKS, "L&inks..."}}},
        {"&View",
         {{DSNCMD_CLOSEPREVIEW, "&Design"}, {DSNCMD_PREVIEW, "Pre&view"}, {0, nullptr},
          {DSNCMD_FIRSTPAGE, "&First Page"}, {DSNCMD_PREVPAGE, "P&revious Page"}, {DSNCMD_NEXTPAGE, "&Next Page"},
          {DSNCMD_LASTPAGE, "&Last Page"}, {DSNCMD_GOTOPAGE, "&Go To Page..."}, {DSNCMD_ZOOMACTUAL, "&Actual Size"},
          {DSNCMD_ZOOMFIT, "Fi&t Page"}, {0, nullptr}, {DSNCMD_RULER, "R&uler"}, {DSNCMD_TABRULER, "Ta&b Ruler"},
          {DSNCMD_RULERZERO, "Ruler &Zero"}, {DSNCMD_PALETTE, "Tool &Palette"}, {DSNCMD_GRIDON, "Gr&id On"},
          {0, nullptr}, {DSNCMD_COLLAPSEALL, "&Collapse All Blocks"}, {DSNCMD_EXPANDALL, "&Expand All Blocks"},
          {DSNCMD_GROUPS, "Gr&oups..."}}},
        {"&Insert",
         {{DSNCMD_SELECTORTOOL, "&Selector Tool"}, {DSNCMD_FIELDTOOL, "&Field"}, {DSNCMD_TEXTTOOL, "Bac&kground Text"},
          {DSNCMD_LINETOOL, "&Line"}, {DSNCMD_BOXTOOL, "&Box"}, {DSNCMD_PICTURETOOL, "&Picture"},
          {DSNCMD_GRAPHTOOL, "&Graph"}, {DSNCMD_CROSSTABTOOL, "&Crosstab"}, {0, nullptr},
          {DSNCMD_AUTOSELECTOR, "&Auto Selector"}}},
        {"F&ormat",
         {{DSNCMD_FORMATFIELDS, "&Fields..."}, {DSNCMD_FORMATTEXT, "Back&ground Text..."}, {DSNCMD_FORMATLINE, "&Line..."},
          {DSNCMD_FORMATBLOCK, "&Block..."}, {DSNCMD_FORMATBOX, "Bo&x..."}, {DSNCMD_FORMATPICTURE, "&Picture..."},
          {DSNCMD_FORMATGRAPH, "Grap&h..."}, {DSNCMD_CROSSTABS, "&Crosstabs..."}, {0, nullptr},
          {DSNCMD_TABS, "T&abs..."}, {DSNCMD_BORDERS, "B&orders..."}, {DSNCMD_COLORS, "Colo&rs..."}, {0, nullptr},
          {DSNCMD_BOLD, "Bol&d"}, {DSNCMD_ITALIC, "&Italic"}, {DSNCMD_UNDERLINE, "&Underline"},
          {DSNCMD_STRIKEOUT, "&Strikeout"}, {DSNCMD_JUSTIFYLEFT, "Align Left"}, {DSNCMD_JUSTIFYCENTER, "Centre"},
          {DSNCMD_JUSTIFYRIGHT, "Align Right"}, {DSNCMD_EXPRESSIONEDITOR, "&Expression Editor..."}, {0, nullptr},
          {DSNCMD_FOCUSFONT, "Fon&t Box"}, {DSNCMD_FOCUSSIZE, "Si&ze Box"}, {DSNCMD_FOCUSXPOS, "X Position Box"},
          {DSNCMD_FOCUSYPOS, "Y Position Box"}, {DSNCMD_FOCUSFORMAT, "For&mat Box"},
          {DSNCMD_FOCUSCONTENT, "Co&ntent Box"}}},
        {"&Report",
         {{DSNCMD_INPUTS, "&Inputs..."}, {DSNCMD_BREAKGROUPS, "Break &Groups..."}, {DSNCMD_TOTALS, "&Totals..."},
          {DSNCMD_VARIABLES, "&Variables..."}, {0, nullptr}, {DSNCMD_DEFAULTLAYOUT, "Def&ault Layout"},
          {DSNCMD_RELAYOUT, "&Lay Out Again"}, {DSNCMD_FORMATREPORT, "Re&port..."}, {DSNCMD_TEMPLATE, "Te&mplate..."},
          {DSNCMD_PREFERENCES, "Pr&eferences..."}, {DSNCMD_LAYOUTPREFERENCES, "La&yout Preferences..."},
          {0, nullptr}, {DSNCMD_ABOUT, "A&bout..."}}},
    };
    return menus;
}

// The menu bar of those menus; each designer command's menu id goes into the table of
// the Design window's creation record.
inline HMENU MakeMenuBar(uint16_t (&commandIds)[DSN_COMMAND_COUNT]) {
    HMENU bar = CreateMenu();
    for (const Menu& m : Menus()) {
        HMENU popup = CreatePopupMenu();
        for (const MenuItem& item : m.items) {
            // Tested first, so that a separator never reaches the last branch, which would write
            // an id into commandIds[0].
            if (!item.command) {
                AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
            } else if (item.command == kNewFromCsv) {
                AppendMenuA(popup, MF_STRING, kNewFromCsv, item.text);
            } else {
                AppendMenuA(popup, MF_STRING, kMenuBase + item.command, item.text);
                // For example, command 5 gets menu id 1005 and commandIds[5] becomes 1005. The sum
                // must fit in 16 bits. Entries for commands without a menu item keep what the
                // caller put there.
                commandIds[item.command] = static_cast<uint16_t>(kMenuBase + item.command);
            }
        }
        // With MF_POPUP the id argument carries the popup's handle. From here the popup belongs to
        // the bar and is destroyed with it.
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), m.title);
    }
    // The caller owns the bar until it is attached to a window, which then destroys it along with
    // itself.
    return bar;
}

}  // namespace dsnmenus
