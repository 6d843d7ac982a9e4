// The device and font manager: a process-wide service shared by every engine
// window. It owns the screen's device context, one device context per printer
// binding, the logical fonts of all reports, and fonts realized from them: on a
// device in thousandths of an inch (layout and printing, with their metrics and a
// table of 256 character widths), and for the screen at a zoom (preview).
//
// Every object is reference counted and named by a 1-based handle, 0 for none.
#pragma once
#include <windows.h>

#include <cstdint>

// Start-up (once per process, before the drawing units) and shut-down.
int SpmStartup();
int SpmShutdown();
HDC SpmGetDisplayDC();

// Devices. Equal names are not shared: each add makes its own device context.
uint32_t SpmAddDevice(const char* device, const char* driver, const char* port);
HDC SpmGetDeviceDC(uint32_t device);
int SpmReleaseDevice(uint32_t device);
// Looks a face up (exact case) in the device's font list, then in the screen's.
// Found: fills both bytes and answers 1. Found in neither while the screen has a
// list: answers 1 and leaves both outputs as they were. Otherwise 0.
int SpmGetFaceInfo(uint32_t device, const char* face, BYTE* pitchAndFamily, BYTE* charSet);

// Logical fonts: LOGFONT descriptions whose height is in hundredths of a point and
// whose width, when not 0, is in points. Equal descriptions share one handle.
uint32_t SpmAddFont(const LOGFONTA* logfont);
uint32_t SpmFindFont(const LOGFONTA* logfont);
int SpmGetLogFont(uint32_t font, LOGFONTA* out);
int SpmReleaseFont(uint32_t font);

// Fonts realized on a device; sizes in thousandths of an inch.
uint32_t SpmRealizeFont(uint32_t device, uint32_t font);
HFONT SpmGetFontHandle(uint32_t realized);
int32_t SpmGetFontLineHeight(uint32_t realized);
int SpmGetTextMetrics(uint32_t realized, TEXTMETRICA* out);
uint32_t SpmFindRealizedFont(HFONT font);
int SpmReleaseRealizedFont(uint32_t realized);

// Measurement with a realized font. The height output receives the line height.
int32_t SpmGetTextWidth(uint32_t realized, const char* text, uint32_t length, int32_t* height);
int32_t SpmGetTextSize(uint32_t realized, const char* text, int32_t length, int32_t* height);
// How many leading bytes of a NUL-terminated text fit in the width.
int32_t SpmCharsThatFit(uint32_t realized, const char* text, int32_t width);
// The advance of each byte of the text as SpmGetTextSize measures it (the trail byte of
// a double-byte character advances 0): they add up to the measured width, so that a
// text drawn with them ends where its measure says. 0 for an unknown font.
int SpmGetTextAdvances(uint32_t realized, const char* text, int32_t length, INT* advances);

// Screen fonts for showing a device's layout at a zoom of numerator/denominator;
// character widths in screen pixels.
uint32_t SpmRealizeScaledFont(uint32_t device, uint32_t font, int32_t numerator, int32_t denominator);
HFONT SpmGetScaledFontHandle(uint32_t scaled);
int SpmGetCharWidths(uint32_t scaled, int32_t* widths256);
uint32_t SpmFindScaledFont(HFONT font);
int SpmReleaseScaledFont(uint32_t scaled);
