// The chart window's resources and commands: its two tool bars and status bar, the
// background colour commands, the commands that open the property sheet at a page, help
// and the colour bar's toggle. A command's text is the string of its id.
#pragma once

#define IDR_GRAPH_PAGEBAR 101
#define IDR_GRAPH_COLORBAR 102
#define IDR_GRAPH_STATUSBAR 103

// Background colours 0-15, "Black" to "White".
#define ID_GRAPH_COLOR_FIRST 22
#define ID_GRAPH_COLOR_LAST 37

#define ID_GRAPH_GALLERY_2D 60
#define ID_GRAPH_GALLERY_3D 61
#define ID_GRAPH_DATA_SOURCE 75
#define ID_GRAPH_TITLES 76
#define ID_GRAPH_AXIS 77
#define ID_GRAPH_3D 78
#define ID_GRAPH_FONTS 79
#define ID_GRAPH_MARKERS 80
#define ID_GRAPH_TRENDS 81
#define ID_GRAPH_OVERLAY 82
#define ID_GRAPH_ERROR_BAR 83
#define ID_GRAPH_BACKGROUND 84
#define ID_GRAPH_SYSTEM 85
#define ID_GRAPH_SAMPLES 86
#define ID_GRAPH_STYLE 87
#define ID_GRAPH_FORMULA 88
#define ID_GRAPH_HELP 89
#define ID_GRAPH_COLOR_BAR 90
