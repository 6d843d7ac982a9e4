// The designer's start and stop: its window classes and the drawing objects that all
// Design windows share, made once when the library starts and freed by the
// application's Exit; and the designer's settings in the application profile.
#include "plxpalette.h"
#include "plxstart.h"

#include <cstdlib>
#include <cstring>

#include "clapp.h"
#include "gregdi.h"
#include "plxinst.h"
#include "plxribbon.h"
#include "repgraph.h"
#include "wendrix.h"

DesignerShared g_designer = {};

namespace {

bool g_classesRegistered = false;

template <typename T>
void DeleteGdi(T& object) {
    if (object) DeleteObject(object);
    object = nullptr;
}

void MakeCaptionFont(HINSTANCE module) {
    char face[LF_FACESIZE] = "MS Sans Serif", size[8] = "8";
    LoadStringA(module, IDS_DSN_CAPTION_FACE, face, sizeof face);
    LoadStringA(module, IDS_DSN_CAPTION_SIZE, size, sizeof size);
    HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    if (!ic) return;
    LOGFONTA lf = {};
    lf.lfHeight = -MulDiv(atoi(size), GetDeviceCaps(ic, LOGPIXELSY), 72);
    lf.lfWeight = FW_NORMAL;
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    g_designer.captionFont = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(ic, g_designer.captionFont);
    SIZE extent = {};
    GetTextExtentPoint32A(ic, "Header", 6, &extent);
    g_designer.captionHeight = extent.cy + 1;
    SelectObject(ic, old);
    TEXTMETRICA tm = {};
    SelectObject(ic, GetStockObject(SYSTEM_FONT));
    GetTextMetricsA(ic, &tm);
    g_designer.charWidth = tm.tmAveCharWidth;
    g_designer.lineHeight = tm.tmHeight + tm.tmExternalLeading;
    DeleteDC(ic);
}

void LoadCursors(HINSTANCE module) {
    g_designer.cursors[0] = LoadCursorA(nullptr, IDC_ARROW);
    for (int i = 1; i < 14; ++i) {
        if (i == 6 || i == 8) {
            g_designer.cursors[i] = LoadCursorA(nullptr, IDC_SIZEWE);
        } else if (i == 7 || i == 9) {
            g_designer.cursors[i] = LoadCursorA(nullptr, IDC_SIZENS);
        } else {
            g_designer.cursors[i] = static_cast<HCURSOR>(LoadImageA(module, MAKEINTRESOURCEA(i), IMAGE_CURSOR, 0, 0, 0));
            if (!g_designer.cursors[i]) g_designer.cursors[i] = LoadCursorA(nullptr, IDC_CROSS);
        }
    }
}

bool OwnCursor(int i) { return i != 0 && i != 6 && i != 7 && i != 8 && i != 9; }

void MakeBrushes(HINSTANCE module) {
    g_designer.hatchBrush = CreateHatchBrush(HS_FDIAGONAL, RGB(0, 0, 0));
    if (HBITMAP pattern = LoadBitmapA(module, MAKEINTRESOURCEA(1))) {
        g_designer.patternBrush = CreatePatternBrush(pattern);
        DeleteObject(pattern);
    }
    g_designer.windowBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    g_designer.selectionBrush = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
    g_designer.captionBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    g_designer.redPen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
}

}  // namespace

bool DesignerStarted() { return g_designer.module != nullptr; }

void RemakeSystemColorBrushes() {
    DeleteGdi(g_designer.windowBrush);
    DeleteGdi(g_designer.selectionBrush);
    DeleteGdi(g_designer.captionBrush);
    g_designer.windowBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    g_designer.selectionBrush = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
    g_designer.captionBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
}

BOOL StartDesigner(HINSTANCE module, DWORD reason) {
    if (reason != DLL_PROCESS_ATTACH || DesignerStarted()) return DesignerStarted();
    WNDCLASSA design = {};
    design.style = CS_GLOBALCLASS;
    design.lpfnWndProc = ReportDesignWndProc;
    design.cbWndExtra = 2 * sizeof(void*);  // the instance, and a spare word
    design.hInstance = module;
    design.hIcon = LoadIconA(module, "plxicon");
    design.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    design.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    design.lpszClassName = DESIGN_CLASS_NAME;
    if (!g_classesRegistered) {
        if (!RegisterClassA(&design)) return FALSE;
        if (!RegisterCanvasClasses(module)) {
            UnregisterClassA(DESIGN_CLASS_NAME, module);
            return FALSE;
        }
        // The report chart's windows: the engine draws graphs through them. Without the
        // class reports have no graph output; all else works.
        RegisterRepGraphClass();
        g_classesRegistered = true;
    }
    g_designer.listBitmaps[0] = LoadBitmapA(module, MAKEINTRESOURCEA(2));
    g_designer.listBitmaps[1] = LoadBitmapA(module, MAKEINTRESOURCEA(3));
    MakeBrushes(module);
    if (!g_designer.listBitmaps[0] || !g_designer.listBitmaps[1] || !g_designer.patternBrush) {
        EndDesigner();
        return FALSE;
    }
    g_designer.crosstabBitmap = LoadBitmapA(module, "XTABFLD");
    MakeCaptionFont(module);
    LoadCursors(module);
    g_designer.hScrollInches = GreGetScreenInches(GetSystemMetrics(SM_CYHSCROLL), 1);
    g_designer.vScrollInches = GreGetScreenInches(GetSystemMetrics(SM_CXVSCROLL), 0);
    InstallPaletteProc();
    g_designer.module = module;
    return TRUE;
}

// Every shared object goes, and the run-once guard with it: a designer started again
// after Exit makes its objects anew instead of drawing with deleted ones.
BOOL EndDesigner() {
    RemovePaletteProc();
    DeleteGdi(g_designer.listBitmaps[0]);
    DeleteGdi(g_designer.listBitmaps[1]);
    DeleteGdi(g_designer.crosstabBitmap);
    DeleteGdi(g_designer.hatchBrush);
    DeleteGdi(g_designer.patternBrush);
    DeleteGdi(g_designer.windowBrush);
    DeleteGdi(g_designer.selectionBrush);
    DeleteGdi(g_designer.captionBrush);
    DeleteGdi(g_designer.redPen);
    DeleteGdi(g_designer.captionFont);
    for (int i = 1; i < 14; ++i) {
        if (OwnCursor(i) && g_designer.cursors[i] && g_designer.module) {
            // System cursors stand in for missing ones and are shared: only the
            // module's own are destroyed.
            if (g_designer.cursors[i] != LoadCursorA(nullptr, IDC_CROSS)) DestroyCursor(g_designer.cursors[i]);
        }
        g_designer.cursors[i] = nullptr;
    }
    g_designer.module = nullptr;
    return TRUE;
}

void StopDesignerClasses(HINSTANCE module) {
    if (!g_classesRegistered) return;
    UnregisterCanvasClasses(module);
    UnregisterClassA(DESIGN_CLASS_NAME, module);
    UnregisterRepGraphClass();
    g_classesRegistered = false;
}

// ---------------------------------------------------------------------------------
// Settings

namespace {

struct SettingKey {
    int id;
    const char* key;
};
constexpr SettingKey kSettings[] = {{DSN_SET_DEFAULTREPORT, "DefaultReport"},
                                    {DSN_SET_INITIALMODE, "InitialMode"},
                                    {DSN_SET_BLOCKGAPS, "BlockGaps"},
                                    {DSN_SET_PAGEOUTLINE, "PageOutline"},
                                    {DSN_SET_UNITS, "Units"}};
constexpr char kSection[] = "Report";

const char* KeyOf(int id) {
    for (const SettingKey& s : kSettings)
        if (s.id == id) return s.key;
    return nullptr;
}

int DefaultOf(int id) {
    switch (id) {
    case DSN_SET_DEFAULTREPORT: return 1;
    case DSN_SET_INITIALMODE: return 2;
    case DSN_SET_BLOCKGAPS: return 1;
    case DSN_SET_UNITS: return GetProfileIntA("intl", "iMeasure", 1) == 0 ? 1 : 0;
    default: return 0;
    }
}

}  // namespace

int GetReportSetting(int id) {
    const char* key = KeyOf(id);
    if (!key) return 0;
    CWinApp* app = CWinApp::GetApp();
    if (!app) return DefaultOf(id);
    return static_cast<int>(app->GetProfileInt(kSection, key, DefaultOf(id)));
}

void SetReportSetting(int id, int value) {
    const char* key = KeyOf(id);
    CWinApp* app = CWinApp::GetApp();
    if (key && app) app->WriteProfileInt(kSection, key, value);
}

void ReadSettings(DesignerInstance* inst) {
    inst->flags &= ~(DSN_FLAG_BLOCK_GAPS | DSN_FLAG_PAGE_OUTLINE | DSN_FLAG_MARGIN_VIEW);
    if (GetReportSetting(DSN_SET_BLOCKGAPS)) inst->flags |= DSN_FLAG_BLOCK_GAPS;
    // The page outline frames the blocks inside the page's margins: the blocks are
    // placed there (the margin view) whenever it shows.
    if (GetReportSetting(DSN_SET_PAGEOUTLINE)) inst->flags |= DSN_FLAG_PAGE_OUTLINE | DSN_FLAG_MARGIN_VIEW;
    const uint32_t units = GetReportSetting(DSN_SET_UNITS) ? 1 : 0;
    if (units != inst->units) {
        inst->units = units;
        SendEngine(inst, WM_GRE_SET_METRIC, units);
        if (inst->ruler) {
            SendMessageA(inst->ruler, WM_USER + 8, units, 0);
            LayoutRuler(inst);
        }
        // The blocks start further left in centimetres, and the ribbon's boxes show and
        // take lengths in the new units from now on.
        StackBlocks(inst, true);
        RefreshRibbon(inst);
    }
}

void BroadcastSettingsChanged(DesignerInstance* inst) {
    SendMessageTimeoutA(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(kSection), SMTO_ABORTIFHUNG,
                        2000, nullptr);
    // A Design window inside another window is not reached by the broadcast, and one
    // that is may get the section's name garbled on the way (Wine hands an ANSI window
    // question marks): the window that changed the settings reads them itself.
    if (inst) {
        ReadSettings(inst);
        RepaintCanvas(inst);
    }
}

