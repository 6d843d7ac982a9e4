// Saving a report: to a file through a temporary file that replaces the target only
// when it is complete, or into a caller's memory block.
#include <cstdio>
#include <cstring>
#include <string>

#include "grectx.h"
#include "grefile.h"
#include "grefo103.h"
#include "grestrings.h"
#include "modalloop.h"
#include "wendrix.h"

namespace {

// The target of the file save that runs on this thread, for the record writer's message.
thread_local const char* t_savingTo = nullptr;

struct SavingTo {
    explicit SavingTo(const char* target) : previous_(t_savingTo) { t_savingTo = target; }
    ~SavingTo() { t_savingTo = previous_; }
    SavingTo(const SavingTo&) = delete;
    SavingTo& operator=(const SavingTo&) = delete;

private:
    const char* previous_;
};

// The report mode that a save records: set for the save, and put back when the save
// fails, so that a failed save leaves the report as it was.
class SaveMode {
public:
    SaveMode(GreEngineContext* ctx, uint32_t mode) : ctx_(ctx), before_(ctx->reportMode) {
        const uint16_t wanted = mode == 1 ? 0 : mode == 2 ? 1 : (ctx->runOpen ? 1 : 0);
        if (ctx->reportMode != wanted) ctx->reportMode = wanted;
    }
    ~SaveMode() {
        if (!kept_) ctx_->reportMode = before_;
    }
    SaveMode(const SaveMode&) = delete;
    SaveMode& operator=(const SaveMode&) = delete;
    void keep() { kept_ = true; }

private:
    GreEngineContext* ctx_;
    uint16_t before_;
    bool kept_ = false;
};

int writeReport(void* user, const GreFileOps* ops, GreStream stream) {
    return GreWriteReportRecords(static_cast<GreEngineContext*>(user), ops, stream);
}

}  // namespace

int GreTemporarySavePath(const char* target, HWND window, char* path, size_t size) {
    if (!target || !path || !size) return 0;
    // The target's drive and folder: everything up to its last separator.
    size_t folder = 0;
    for (size_t i = 0; target[i]; ++i)
        if (target[i] == '\\' || target[i] == '/' || target[i] == ':') folder = i + 1;
    char name[16];
    std::snprintf(name, sizeof name, "hvl%04X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(window)));
    if (folder + std::strlen(name) + 1 > size) return 0;
    std::memcpy(path, target, folder);
    std::strcpy(path + folder, name);
    return 1;
}

void GreFileMessage(GreEngineContext* ctx, UINT textId, const char* path, DWORD error) {
    char text[256] = {}, caption[64] = {};
    LoadStringA(ctx->resourceInstance, textId, text, sizeof text);
    LoadStringA(ctx->resourceInstance, IDS_REPORT_FILE, caption, sizeof caption);
    std::string message = text;
    // The file and why, so that a user knows what to mend.
    if (path && *path) message += "\n\n" + GreFileFaultText(path, error);
    modalloop::Run(ctx->owner, IDOK, [&] {
        return MessageBoxA(ctx->owner, message.c_str(), caption, MB_OK | MB_ICONHAND | MB_TASKMODAL);
    });
}

const char* GreFileSaveTarget() { return t_savingTo; }

int GreSaveThroughTemporary(GreEngineContext* ctx, const GreFileOps* ops, const char* target, const char* temporary,
                            GreStreamWriter writer, void* user) {
    // A read-only file stays as it is: Wine's move replaces one where the system refuses.
    const DWORD attributes = GetFileAttributesA(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        GreFileMessage(ctx, IDS_SAVE_RENAME, target, ERROR_ACCESS_DENIED);
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    const GreStream stream = ops->open(temporary, GENERIC_WRITE, 0, CREATE_ALWAYS);
    if (stream == GRE_NO_STREAM) {
        GreFileMessage(ctx, IDS_SAVE_CREATE, target, GetLastError());
        return 0;
    }
    const SavingTo saving(target);
    const int written = writer(user, ops, stream);
    ops->close(stream);
    if (written <= 0) {
        DeleteFileA(temporary);
        return 0;
    }
    // One step replaces the old file with the new one, so that whatever fails, one
    // of them is there whole.
    if (!MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileA(temporary);
        GreFileMessage(ctx, IDS_SAVE_RENAME, target, error);
        return 0;
    }
    return 1;
}

int GreEngineSaveReport(GreEngineContext* ctx, uint32_t mode, const char* target) {
    if (!ctx || !ctx->report || !target || !*target) return 0;
    // A save that fails changes nothing: not the mode, the file's name or the changed flag.
    SaveMode recorded(ctx, mode);
    GreFileOps ops;
    GreGetFileOps(GRE_STREAM_FILE, &ops);
    char temporary[MAX_PATH];
    if (!GreTemporarySavePath(target, ctx->window, temporary, sizeof temporary)) {
        GreFileMessage(ctx, IDS_SAVE_CREATE, target, ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    if (!GreSaveThroughTemporary(ctx, &ops, target, temporary, writeReport, ctx)) return 0;
    recorded.keep();
    // The report names its file once the file holds it.
    ToolsStrCopyN(ctx->reportFileName, target, sizeof ctx->reportFileName);
    ctx->modified = 0;
    return 1;
}

int GreEngineSaveReportToMemory(GreEngineContext* ctx, uint32_t mode, HGLOBAL* block) {
    if (!ctx || !ctx->report || !block) return 0;
    SaveMode recorded(ctx, mode);
    GreFileOps ops;
    GreGetFileOps(GRE_STREAM_MEMORY, &ops);
    const GreStream stream = ops.open(block, GENERIC_WRITE, 0, CREATE_ALWAYS);
    if (stream == GRE_NO_STREAM) return 0;
    const int result = GreWriteReportRecords(ctx, &ops, stream);
    ops.close(stream);
    if (result > 0) recorded.keep();
    return result > 0 ? 1 : 0;
}

LRESULT GreOnReportSave(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    const auto* target = reinterpret_cast<const char*>(lParam);
    return GreEngineSaveReport(ctx, static_cast<uint32_t>(wParam), target) ? ctx->report : 0;
}

LRESULT GreOnReportSaveMemory(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    auto* block = reinterpret_cast<HGLOBAL*>(lParam);
    return GreEngineSaveReportToMemory(ctx, static_cast<uint32_t>(wParam), block) ? ctx->report : 0;
}
