#include "delivery.h"

#include <mapi.h>

#include "filenames.h"
#include "storeio.h"
#include "storesteps.h"

namespace mailstore {

namespace {

// A failure's Simple MAPI code: a full disk says so.
ULONG FailureCode(DWORD error) { return DiskFull(error) ? MAPI_E_DISK_FULL : MAPI_E_FAILURE; }

}  // namespace

Delivery::~Delivery() {
    if (begun_) Undo();
}

ULONG Delivery::Add(const StoredMessage& message, const std::string& folder, ULONG flags) {
    Copy copy;
    copy.folder = folder;
    copy.message = message;
    copy.message.flags = flags;
    copy.message.id = NewId(folder);
    if (copy.message.id.empty()) return FailureCode(GetLastError());
    for (size_t i = 0; i < copy.message.attachments.size(); ++i) {
        auto& a = copy.message.attachments[i];
        // The sender's name stays in the message; the file beside it gets a name that a
        // read and a delete can reach again.
        const std::string prefix = copy.message.id + "-" + std::to_string(i + 1) + "-";
        const size_t room = RoomFor(folder, prefix.size());
        if (room < kShortestName) return MAPI_E_FAILURE;
        a.storedName = prefix + PlainFileName(a.fileName, room);
        copy.files.push_back(folder + "\\" + a.storedName);
    }
    copy.staged = NameBeside(MessagePath(folder, copy.message.id));
    copies_.push_back(std::move(copy));
    return SUCCESS_SUCCESS;
}

ULONG Delivery::Deliver(const std::vector<std::string>& sources) {
    // The record first: from here on, whatever happens to this program, the next one to
    // open the store finishes the delivery one way or the other.
    std::string items;
    for (const auto& copy : copies_) {
        const std::string folder = RelativeFolder(copy.folder);
        const size_t slash = copy.staged.find_last_of('\\');
        items += ChangeRecord::Item("copy", folder, copy.message.id, copy.staged.substr(slash + 1));
        for (const auto& a : copy.message.attachments) items += ChangeRecord::Item("file", folder, a.storedName);
    }
    if (!record_.Begin("staging", items)) return FailureCode(GetLastError());
    begun_ = true;
    Step("send: recorded");
    for (const auto& copy : copies_) {
        for (size_t i = 0; i < copy.files.size(); ++i) {
            if (!CopyNew(sources[i], copy.files[i])) return FailureCode(GetLastError());
            Step("send: copied a file");
        }
        if (!WriteNew(copy.staged, MessageText(copy.message))) return FailureCode(GetLastError());
        Step("send: made a copy");
    }
    if (!record_.Commit()) return FailureCode(GetLastError());
    Step("send: committed");
    for (auto& copy : copies_) {
        copy.placed = PlaceStaged(copy.staged, copy.folder, copy.message.id);
        if (!copy.placed) return MAPI_E_FAILURE;
        Step("send: placed a copy");
    }
    record_.End();
    begun_ = false;
    return SUCCESS_SUCCESS;
}

// A delivery that failed while this program lives: the copies placed go again, and what
// was made for the others; the record goes last.
void Delivery::Undo() {
    for (const auto& copy : copies_) {
        if (copy.placed) {
            DeleteMessage(copy.folder, copy.message.id);
            continue;
        }
        DeleteFileA(copy.staged.c_str());
        for (const auto& path : copy.files) DeleteFileA(path.c_str());
    }
    record_.End();
}

}  // namespace mailstore
