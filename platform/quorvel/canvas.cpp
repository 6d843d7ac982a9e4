// The separator control: an etched line along a thin window, an etched frame around a
// larger one.
#include "controls.h"

namespace quorvel {

// Paints an etched separator whose direction follows from the window's proportions, and lets mouse
// hits pass through to the windows beneath it.
LRESULT CALLBACK canvasProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        const int width = client.right - client.left;
        const int height = client.bottom - client.top;
        // A 100 by 4 window gets a horizontal line in the strip from y = 1 to y = 3. An 8 by 8
        // window also lands here, since the width only has to reach the height.
        if (height <= 8 && width >= height) {
            RECT line = {client.left, client.top + height / 2 - 1, client.right, client.top + height / 2 + 1};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        } else if (width <= 8) {
            RECT line = {client.left + width / 2 - 1, client.top, client.left + width / 2 + 1, client.bottom};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
        } else {
            DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
        }
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace quorvel
