// A host program that shows the editing side of the report writer: it builds the
// grouped orders report through the engine window of parvane.dll and opens the
// engine's Format Line and Format Input Items dialogs over it, as the designer does.
// Each dialog, once painted, is captured from the screen into a PNG picture and then
// cancelled, so nothing in the report changes.
//
// Usage: dialog_demo [output folder]   (default: the current folder)
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demo_steps.h"
#include "orders_report.h"
#include "output_folder.h"
#include "window_capture.h"

namespace {

bool show(const orders::Report& report, UINT message, uint32_t object, const std::string& path, const char* what) {
    return demo::PictureDialog(what, [&] { report.send(message, 0, object); }, path);
}

}  // namespace

int main(int argc, char** argv) {
    orders::Api api;
    if (!api.load()) {
        std::printf("parvane.dll, exvoral.dll or wendrix.dll did not load\n");
        return 1;
    }
    const std::string folder = argc > 1 ? argv[1] : ".";
    if (!demo::OutputFolder(folder)) return 1;
    orders::Report report(api);
    if (!report.build(false)) {
        std::printf("the report could not be built\n");
        return 1;
    }
    const uint32_t detail = report.send(WM_GRE_GET_BLOCK, 0, MAKELPARAM(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL));
    GreBlockInfo info = {};
    report.block(WM_GRE_BLOCK_GET_INFO, detail, &info);
    const bool line = show(report, WM_GRE_LINE_DIALOG, info.firstLine, folder + "\\dialog-format-line.png",
                           "the Format Line dialog over the detail line");
    const bool inputs = show(report, WM_GRE_INPUTS_DIALOG, 0, folder + "\\dialog-input-items.png",
                             "the Format Input Items dialog over the report's inputs");
    return line && inputs ? 0 : 1;
}
