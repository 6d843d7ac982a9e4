// The engine's process-wide start and stop, the state that all engine windows
// share, and the engine's reports of broken invariants.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

constexpr char GRE_ENGINE_CLASS[] = "Velmora:Report:Engine";
constexpr int GRE_ENGINE_EXTRA_BYTES = 10;  // the context lives in word 0

// The engine-started guard: 0 before start-up, then the library's instance, from
// which every engine string and dialog is loaded. The library's start clears it
// around the designer's start-up and sets it again afterwards.
extern HINSTANCE GreModuleInstance;

// Shared values made at start-up.
extern GreNumber GreZeroNumber;
extern GreNumber GreNullNumber;
extern char* GreLineBreakText;  // carriage return, line feed
extern void* GreWorkBuffer;     // GRE_WORK_BUFFER_SIZE bytes, or null when it could not be had
constexpr uint32_t GRE_WORK_BUFFER_SIZE = 65000;
// Procedures handed to the embedded-object manager and to the expression library
// (null until the parts of the engine that own them are there).
extern void* GreObjectChangeProc;
extern void* GreDeletePermissionProc;

extern "C" {
// Once per process, from the library's start with reason 1: registers the engine
// window class and makes the shared objects. 1, or 0 when the class or the line
// break text cannot be made; the failure stands, and engine windows are refused,
// until a later call with reason 1 completes the start. Once started, any call, or
// another reason, answers 1.
int WINAPI GreEngineStartup(HINSTANCE instance, DWORD reason, LPVOID reserved);
// Frees the shared drawing objects, the device and font manager and the work buffer.
int WINAPI GreEngineShutdown(HINSTANCE instance);
}

// Whether the last start failed: no engine window can be made while it stands.
bool GreEngineStartFailed();

int GreRegisterEngineClass(HINSTANCE instance, const char* className, int extraBytes);

// Built-in function names 1 to 24: the string resource of a number, or 0.
uint32_t GreGetBuiltinNameId(uint32_t number);
// The name loaded at start-up (at most 18 characters), or "" for another number.
const char* GreGetBuiltinName(uint32_t number);

// The out-of-memory message, owned by the window (held while a page is made: greheld.h).
int GreOutOfMemoryMessage(HWND owner);
