// Saving a report: to a file through a temporary file that replaces the target only
// when it is complete, one program's save at a time, or into a caller's memory block.
#include <cstdio>
#include <cstring>
#include <string>

#include "grebeside.h"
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

int GreTemporarySavePath(const char* target, char* path, size_t size) {
    char turn[MAX_PATH];
    return GreBesideNames(target, path, turn, size < sizeof turn ? size : sizeof turn) ? 1 : 0;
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
    // Programs saving the same file take turns: each writes and replaces it whole while
    // no other does, so that none finds the other's temporary file half written or the
    // target on its way.
    char ownTemporary[MAX_PATH], turnPath[MAX_PATH];
    if (!GreBesideNames(target, ownTemporary, turnPath, sizeof turnPath)) {
        GreFileMessage(ctx, IDS_SAVE_CREATE, target, ERROR_FILENAME_EXCED_RANGE);
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return 0;
    }
    GreWriteTurn turn;
    if (const DWORD error = turn.acquire(turnPath)) {
        GreFileMessage(ctx, IDS_SAVE_CREATE, target, error);
        SetLastError(error);
        return 0;
    }
    // The temporary file's name is the same for every save of this target: what a save
    // killed half-way left is written over here, and goes with this save.
    // Made marked to go with this program: a save killed at any moment leaves nothing
    // beside the target. Shared for deletion, which the mark's handle holds.
    GreTemporaryFile file;
    DWORD error = file.create(temporary);
    const GreStream stream =
        error ? GRE_NO_STREAM : ops->open(temporary, GENERIC_WRITE, FILE_SHARE_DELETE, CREATE_ALWAYS);
    if (stream == GRE_NO_STREAM) {
        if (!error) error = GetLastError();
        GreFileMessage(ctx, IDS_SAVE_CREATE, target, error);
        SetLastError(error);
        return 0;
    }
    const SavingTo saving(target);
    const int written = writer(user, ops, stream);
    ops->close(stream);
    // A failed write takes the temporary file with the object.
    if (written <= 0) return 0;
    // One step replaces the old file with the new one, so that whatever fails, one
    // of them is there whole.
    if ((error = file.place(target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))) {
        GreFileMessage(ctx, IDS_SAVE_RENAME, target, error);
        SetLastError(error);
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
    if (!GreTemporarySavePath(target, temporary, sizeof temporary)) {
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
