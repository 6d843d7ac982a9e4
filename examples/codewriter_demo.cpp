// A sample host that stands in for the design environment of the code writer: it
// builds the sample form in the host kit's outline (a data-source window with its
// plug-in dsample.dll, master table and links; a data field "df1" showing A and B; a
// picture of a derived visualizer class; a push button running "Save"), wires the
// form, and writes the kit's dump (wired.txt). Then it tells parvane.dll's
// notification hook what a designer would: df1 is to be formatted (the plug-in's
// "FORMATTED" appears), df1 was renamed to dfAmount (renamed.txt), and dfAmount was
// removed (unwired.txt).
//
// Usage: codewriter_demo [output folder]   (default: the current folder; made when missing)
#include <windows.h>

#include <cstdio>
#include <string>

#include "bastrel.h"
#include "bastreltest.h"
#include "gwiredsource.h"
#include "output_folder.h"
#include "wired_form.h"

namespace {

using NotifyItem = LONG(WINAPI*)(DWORD outline, DWORD item, LONG value, LONG kind, LONG detail);

std::string dumpOf(HostOutline outline) {
    HostString text = 0;
    BastrelTestOutlineDump(outline, &text);
    std::string dump = BastrelStringLock(text, nullptr) ? BastrelStringLock(text, nullptr) : "";
    BastrelStringFree(text);
    return dump;
}

// The path said once the dump is there, else the file and why it is not.
bool writeDump(HostOutline outline, const std::string& path) { return demo::WriteOutputFile(path, dumpOf(outline)); }

HostItem formWindow(HostOutline outline, const char* name) {
    const HostItem application = BastrelItemGetFirstChild(outline, BastrelOutlineGetRoot(outline));
    return BastrelItemFind734(outline, BastrelItemFind734(outline, application, 0, "frmOrders"), 114, name);
}

std::string propertyOf(HostOutline outline, HostItem item, const char* key) {
    HostString data = 0;
    std::string text = BastrelItemGetData(outline, item, key, &data) ? BastrelStringLock(data, nullptr) : "";
    if (data) BastrelStringFree(data);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string given = argc > 1 ? argv[1] : "";
    if (!demo::OutputFolder(given)) return 1;
    const std::string folder = given.empty() ? "" : given + "\\";
    HMODULE parvane = LoadLibraryA("parvane.dll");
    const auto notify = parvane ? reinterpret_cast<NotifyItem>(
                                      reinterpret_cast<void*>(GetProcAddress(parvane, "SWinPropNotifyItem")))
                                : nullptr;
    const HostOutline outline = BastrelTestOutlineFromText(kWiredForm);
    if (!notify || !outline) {
        std::printf("parvane.dll's hook or the sample form is missing\n");
        return 1;
    }

    CGWiredSource source(outline, formWindow(outline, "tblOrders"));
    if (!source.WireChildren()) {
        std::printf("the form could not be wired: %s\n", static_cast<const char*>(source.GetLastFailure()));
        return 1;
    }
    bool written = writeDump(outline, folder + "wired.txt");

    const HostItem df1 = formWindow(outline, "df1");
    notify(outline, df1, 0, 1, 0);
    std::printf("df1 formatted by the plug-in: FORMATTED=%s\n", propertyOf(outline, df1, "FORMATTED").c_str());

    BastrelItemSetText(outline, df1, "dfAmount", 1);
    notify(outline, df1, 0, 4, 4);
    written = writeDump(outline, folder + "renamed.txt") && written;

    notify(outline, df1, 0, 4, 1);
    written = writeDump(outline, folder + "unwired.txt") && written;

    BastrelOutlineClose(outline);
    return written ? 0 : 1;
}
