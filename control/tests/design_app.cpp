/*
 * Builds the test program's one application object, whose constructor registers the report
 * templates, and counts Design windows by walking the calling thread's top-level windows and their
 * descendants.
 */
#include "design_app.h"

#include <string>

#include "classlib.h"
#include "designframe.h"
#include "greportview.h"
#include "plxdesign.h"

namespace {

BOOL CALLBACK countDesign(HWND child, LPARAM counter) {
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    if (std::string(name) == DESIGN_CLASS_NAME) ++*reinterpret_cast<int*>(counter);
    return TRUE;
}
// The top window itself is not compared, only what lies under it; EnumChildWindows already goes
// down through nested children, so countDesign need not recurse.
BOOL CALLBACK countDesignIn(HWND top, LPARAM counter) {
    EnumChildWindows(top, countDesign, counter);
    return TRUE;
}

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Control Tests") {
        // The Design window's class is the library's.
        LoadLibraryA("parvane.dll");
        AddDocTemplate(MakeReportDesignTemplate());
        InitViewCreateTemplate();
        SetHostedHelpFile("VELMORA.HLP");
    }
};
}  // namespace

CWinApp& DesignTestApp() {
    static TestApp app;
    return app;
}

int DesignWindowCount() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), countDesignIn, reinterpret_cast<LPARAM>(&count));
    return count;
}
