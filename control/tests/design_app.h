// The application object of this program as the library's is for the in-place design:
// it holds the design template (resource set 1153), and the host views' creation
// template is filled. Made on first use.
#pragma once

class CWinApp;
CWinApp& DesignTestApp();
// The windows of this thread whose class is the Design window's.
int DesignWindowCount();
