// The engine messages of the report file's description and of the report's file name.
#include <cstring>

#include "greclip.h"
#include "grectx.h"
#include "grehandlers.h"
#include "gresetting.h"

LRESULT GreOnGetFileDesc(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    std::memcpy(GreArgOut<char>(lParam), ctx->fileDescription, GRE_FILE_DESC_SIZE);
    return 0;
}

LRESULT GreOnSetFileDesc(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    std::memcpy(ctx->fileDescription, GreArgOut<const char>(lParam), GRE_FILE_DESC_SIZE);
    GreSetModified(ctx, 1);
    return 0;
}

LRESULT GreOnSetReportFileName(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    // Bounded by the room for a full path; a longer text is cut.
    GreCopyTextCut(ctx->reportFileName, sizeof ctx->reportFileName, GreArgOut<const char>(lParam));
    return 0;
}
