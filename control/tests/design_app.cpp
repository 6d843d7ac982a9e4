#include "design_app.h"

#include "classlib.h"
#include "designframe.h"
#include "greportview.h"

namespace {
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
