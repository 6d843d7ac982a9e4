/*
 * Shows a message through the function installed in g_box, or, when that is null, in a Windows
 * stop box run inside modalloop::Run.
 */
#include "chartmessages.h"
#include "modalloop.h"

#include <windows.h>

namespace {
ChartMessageBoxFunction g_box = nullptr;
}

void ChartMessageBox(const char* text, const char* caption) {
    if (g_box) {
        g_box(text, caption);
        return;
    }
    modalloop::Run(nullptr, IDOK, [&] { return MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONSTOP | MB_TASKMODAL); });
}

ChartMessageBoxFunction SetChartMessageBox(ChartMessageBoxFunction function) {
    const ChartMessageBoxFunction previous = g_box;
    g_box = function;
    return previous;
}
