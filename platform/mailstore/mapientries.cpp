// Simple MAPI's twelve entries over the mail store, and the calls that let tests see
// what the library holds. Every entry answers a published Simple MAPI code; nothing is
// thrown out of it.
#include <windows.h>
#include <mapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "buffers.h"
#include "filenames.h"
#include "storedialogs.h"
#include "storefiles.h"

using namespace mailstore;

namespace {

std::atomic<LONG> calls{0};

struct Session {
    Profile profile;
    std::string displayName;
};

struct Sessions {
    std::mutex lock;
    std::map<LHANDLE, Session> open;
    LHANDLE last = 0;
};

Sessions& sessions() {
    static Sessions s;
    return s;
}

bool FindSession(LHANDLE handle, Session& session) {
    Sessions& s = sessions();
    std::lock_guard guard(s.lock);
    const auto it = s.open.find(handle);
    if (it == s.open.end()) return false;
    session = it->second;
    return true;
}

HWND WindowOf(ULONG_PTR ui) {
    const HWND window = reinterpret_cast<HWND>(ui);
    return window && IsWindow(window) ? window : nullptr;
}

std::string TextOf(const char* text) { return text ? text : ""; }

// Addresses may carry the published "SMTP:" kind in front.
std::string BareAddress(const std::string& address) {
    return address.size() > 5 && SameText(address.substr(0, 5), "SMTP:") ? address.substr(5) : address;
}

// An exact name or address, letter case aside; several people match only when asked to
// choose (flag MAPI_DIALOG).
ULONG Resolve(const std::string& name, FLAGS flags, ULONG_PTR ui, Person& found) {
    if (name.empty()) return MAPI_E_UNKNOWN_RECIPIENT;
    std::vector<Person> matches;
    for (const auto& p : AddressBook())
        if (SameText(p.name, name) || SameText(p.address, BareAddress(name))) matches.push_back(p);
    if (matches.empty()) return MAPI_E_UNKNOWN_RECIPIENT;
    if (matches.size() == 1) {
        found = matches.front();
        return SUCCESS_SUCCESS;
    }
    if (!(flags & MAPI_DIALOG)) return MAPI_E_AMBIGUOUS_RECIPIENT;
    return ChooseOne(WindowOf(ui), name, matches, found) ? SUCCESS_SUCCESS : MAPI_USER_ABORT;
}

// The room a file name has in the folder: the whole path stays within MAX_PATH, the
// name within the longest a folder keeps, and reserved characters are kept free.
size_t RoomFor(const std::string& folder, size_t reserved) {
    constexpr size_t kLongestName = 255;
    const size_t used = folder.size() + 1 + reserved;
    return used >= MAX_PATH - 1 ? 0 : std::min(MAX_PATH - 1 - used, kLongestName - std::min(reserved, kLongestName));
}

// The fewest characters a file's own name needs to be told apart and keep a short
// extension, and the room kept for the suffix that tells two files of one name apart.
constexpr size_t kShortestName = 12;
constexpr size_t kSuffixRoom = 11;

std::string LastPart(const std::string& path) {
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One copy of a message made ready in a folder: its attachment files in their places
// and the message file beside its own, found by no listing until it is placed.
struct StagedCopy {
    std::string folder, id, staged;
    std::vector<std::string> files;
    bool placed = false;
};

// A send's copies: all placed or, when one cannot be made or placed, none, so that a
// send answered as failed has delivered nothing and its retry delivers once. What is
// not placed goes again when the delivery ends.
class Delivery {
public:
    Delivery() = default;
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    ~Delivery() {
        for (auto& copy : copies_) {
            if (copy.placed) continue;
            if (!copy.staged.empty()) DeleteFileA(copy.staged.c_str());
            for (const auto& path : copy.files) DeleteFileA(path.c_str());
        }
    }

    bool Stage(const StoredMessage& message, const std::vector<std::string>& sources, const std::string& folder,
               ULONG flags) {
        copies_.emplace_back();
        StagedCopy& staged = copies_.back();
        staged.folder = folder;
        StoredMessage copy = message;
        copy.id = NewId(folder);
        if (copy.id.empty()) return false;
        staged.id = copy.id;
        copy.flags = flags;
        for (size_t i = 0; i < copy.attachments.size(); ++i) {
            auto& a = copy.attachments[i];
            // The sender's name stays in the message; the file beside it gets a name that
            // a read and a delete can reach again.
            const std::string prefix = copy.id + "-" + std::to_string(i + 1) + "-";
            const size_t room = RoomFor(folder, prefix.size());
            if (room < kShortestName) return false;
            a.storedName = prefix + PlainFileName(a.fileName, room);
            const std::string path = folder + "\\" + a.storedName;
            if (!CopyFileA(sources[i].c_str(), path.c_str(), TRUE)) return false;
            staged.files.push_back(path);
        }
        staged.staged = StageMessage(folder, copy);
        return !staged.staged.empty();
    }

    // Places every copy; when one cannot be placed, those placed go again.
    bool Place() {
        for (auto& copy : copies_) {
            copy.placed = PlaceStaged(copy.staged, copy.folder, copy.id);
            if (copy.placed) continue;
            for (auto& done : copies_) {
                if (!done.placed) continue;
                if (DeleteMessage(done.folder, done.id) == StoreChange::Done) {
                    done.placed = false;
                    done.files.clear();
                    done.staged.clear();
                }
            }
            return false;
        }
        return true;
    }

private:
    std::vector<StagedCopy> copies_;
};

// A folder of its own for each read's attachment files, so that their names stay.
std::string NewTemporaryFolder() {
    static std::atomic<LONG> made{0};
    char temp[MAX_PATH];
    const DWORD n = GetTempPathA(sizeof temp, temp);
    if (n == 0 || n >= sizeof temp) return "";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string folder = std::string(temp) + "mailstore-" + std::to_string(GetCurrentProcessId()) + "-" +
                                   std::to_string(++made);
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
    }
    return "";
}

// The temporary folder of one read: removed with the files copied into it unless the
// read succeeds and hands them to the caller.
struct ReadFolder {
    std::string path;
    std::vector<std::string> files;
    bool kept = false;
    explicit ReadFolder(std::string folder) : path(std::move(folder)) {}
    ReadFolder(const ReadFolder&) = delete;
    ReadFolder& operator=(const ReadFolder&) = delete;
    ~ReadFolder() {
        if (kept || path.empty()) return;
        for (const auto& f : files) DeleteFileA(f.c_str());
        RemoveDirectoryA(path.c_str());
    }
};

// A test steps another program into the moment between a read and its mark: with
// VELMORA_MAILSTORE_STEP naming two events, a read that marks tells "<name>-paused" and
// waits (a bounded while) for "<name>-go". Without it nothing waits.
void StepBeforeMark() {
    char name[128];
    const DWORD n = GetEnvironmentVariableA("VELMORA_MAILSTORE_STEP", name, sizeof name);
    if (n == 0 || n >= sizeof name - 8) return;
    const HANDLE paused = OpenEventA(EVENT_MODIFY_STATE, FALSE, (std::string(name) + "-paused").c_str());
    const HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, (std::string(name) + "-go").c_str());
    if (paused && go) {
        SetEvent(paused);
        WaitForSingleObject(go, 30000);
    }
    if (paused) CloseHandle(paused);
    if (go) CloseHandle(go);
}

void FillRecipient(Buffer& buffer, MapiRecipDesc& d, const StoredRecipient& r) {
    d.ulRecipClass = r.recipClass;
    d.lpszName = buffer.Text(r.name);
    d.lpszAddress = buffer.Text(r.address, true);
}

ULONG ReadInto(const Session& session, const std::string& id, FLAGS flags, lpMapiMessage* out) {
    const std::string folder = MailboxFolder(session.profile.name, false);
    StoredMessage m;
    if (folder.empty() || !ReadMessage(folder, id, m)) return MAPI_E_INVALID_MESSAGE;
    auto buffer = std::make_unique<Buffer>();
    auto* message = buffer->Array<MapiMessage>(1);
    message->lpszSubject = buffer->Text(m.subject);
    message->lpszNoteText = (flags & MAPI_ENVELOPE_ONLY) ? nullptr : buffer->Text(m.note);
    message->lpszMessageType = buffer->Text(m.type);
    message->lpszDateReceived = buffer->Text(m.date, true);
    message->lpszConversationID = buffer->Text(m.conversation, true);
    message->flFlags = m.flags;
    // A message file without a sender gives a message without originator.
    if (!m.originator.name.empty() || !m.originator.address.empty()) {
        message->lpOriginator = buffer->Array<MapiRecipDesc>(1);
        FillRecipient(*buffer, *message->lpOriginator, m.originator);
    }
    message->nRecipCount = static_cast<ULONG>(m.recipients.size());
    message->lpRecips = buffer->Array<MapiRecipDesc>(m.recipients.size());
    for (size_t i = 0; i < m.recipients.size(); ++i) FillRecipient(*buffer, message->lpRecips[i], m.recipients[i]);
    message->nFileCount = static_cast<ULONG>(m.attachments.size());
    message->lpFiles = buffer->Array<MapiFileDesc>(m.attachments.size());
    const bool writeFiles = !(flags & (MAPI_ENVELOPE_ONLY | MAPI_SUPPRESS_ATTACH)) && !m.attachments.empty();
    ReadFolder temporary(writeFiles ? NewTemporaryFolder() : "");
    if (writeFiles && temporary.path.empty()) return MAPI_E_ATTACHMENT_WRITE_FAILURE;
    for (size_t i = 0; i < m.attachments.size(); ++i) {
        const auto& a = m.attachments[i];
        MapiFileDesc& d = message->lpFiles[i];
        d.flFlags = a.flags;
        d.nPosition = a.position;
        d.lpszFileName = buffer->Text(a.fileName, true);
        if (!writeFiles) continue;
        // The file gets the sender's name where it can (a device's name or one too long
        // for the folder is made plain), the host sees the sender's name as it was.
        const size_t room = RoomFor(temporary.path, kSuffixRoom);
        if (room < kShortestName) return MAPI_E_ATTACHMENT_WRITE_FAILURE;
        std::string path = temporary.path + "\\" + PlainFileName(a.fileName.empty() ? "attachment" : a.fileName, room);
        // The same name twice in one message keeps both files.
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, ".%u", static_cast<unsigned>(i + 1));
            path += suffix;
        }
        // The message names a file beside it, never one elsewhere on the machine.
        if (!PlainStoredName(a.storedName)) return MAPI_E_ATTACHMENT_NOT_FOUND;
        if (!CopyStoredFile(folder + "\\" + a.storedName, path))
            return MAPI_E_ATTACHMENT_WRITE_FAILURE;
        temporary.files.push_back(path);
        d.lpszPathName = buffer->Text(path);
    }
    if (!(flags & MAPI_PEEK) && (m.flags & MAPI_UNREAD)) {
        StepBeforeMark();
        switch (MarkRead(folder, id)) {
            case StoreChange::Done: break;
            case StoreChange::NoMessage: return MAPI_E_INVALID_MESSAGE;
            default: return MAPI_E_FAILURE;
        }
    }
    *out = static_cast<lpMapiMessage>(Publish(std::move(buffer), message));
    temporary.kept = true;
    return SUCCESS_SUCCESS;
}

bool IsInterpersonal(const std::string& type) {
    return type.empty() || (type.size() >= 3 && SameText(type.substr(0, 3), "IPM"));
}

// Work that may run out of memory answers as the library's entries do.
template <typename Work>
ULONG Guarded(Work&& work) noexcept {
    ++calls;
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return MAPI_E_INSUFFICIENT_MEMORY;
    } catch (...) {
        return MAPI_E_FAILURE;
    }
}

}  // namespace

extern "C" {

ULONG WINAPI MAPILogon(ULONG_PTR ui, LPSTR profileName, LPSTR password, FLAGS flags, ULONG, LPLHANDLE session) {
    return Guarded([&]() -> ULONG {
        if (!session) return MAPI_E_FAILURE;
        *session = 0;
        std::string name = TextOf(profileName), typed = TextOf(password);
        if (name.empty()) {
            if (!(flags & MAPI_LOGON_UI)) return MAPI_E_LOGON_FAILURE;
            if (!AskLogon(WindowOf(ui), name, typed)) return MAPI_USER_ABORT;
        }
        for (const auto& p : Profiles()) {
            if (!SameText(p.name, name)) continue;
            if (p.password != typed) return MAPI_E_LOGON_FAILURE;
            // The profile's person in the address book names what it sends.
            std::string display = p.name;
            for (const auto& person : AddressBook())
                if (SameText(person.address, p.address)) display = person.name;
            Sessions& s = sessions();
            std::lock_guard guard(s.lock);
            *session = ++s.last;
            s.open[*session] = Session{p, display};
            return SUCCESS_SUCCESS;
        }
        return MAPI_E_LOGON_FAILURE;
    });
}

ULONG WINAPI MAPILogoff(LHANDLE session, ULONG_PTR, FLAGS, ULONG) {
    return Guarded([&]() -> ULONG {
        Sessions& s = sessions();
        std::lock_guard guard(s.lock);
        return s.open.erase(session) ? SUCCESS_SUCCESS : MAPI_E_INVALID_SESSION;
    });
}

ULONG WINAPI MAPISendMail(LHANDLE handle, ULONG_PTR ui, lpMapiMessage message, FLAGS flags, ULONG) {
    return Guarded([&]() -> ULONG {
        Session session;
        if (!FindSession(handle, session)) return MAPI_E_INVALID_SESSION;
        if (!message) return MAPI_E_FAILURE;
        if (message->nRecipCount == 0 || !message->lpRecips) return MAPI_E_INVALID_RECIPS;
        StoredMessage m;
        m.originator = {MAPI_ORIG, session.displayName, session.profile.address};
        for (ULONG i = 0; i < message->nRecipCount; ++i) {
            const MapiRecipDesc& d = message->lpRecips[i];
            if (d.ulRecipClass < MAPI_TO || d.ulRecipClass > MAPI_BCC) return MAPI_E_BAD_RECIPTYPE;
            StoredRecipient r{d.ulRecipClass, TextOf(d.lpszName), BareAddress(TextOf(d.lpszAddress))};
            if (r.address.empty()) {
                Person p;
                if (const ULONG code = Resolve(r.name, 0, ui, p)) return code;
                r.name = p.name;
                r.address = p.address;
            }
            if (r.name.empty()) r.name = r.address;
            m.recipients.push_back(r);
        }
        std::vector<std::string> sources;
        for (ULONG i = 0; i < message->nFileCount && message->lpFiles; ++i) {
            const MapiFileDesc& d = message->lpFiles[i];
            const std::string path = TextOf(d.lpszPathName);
            const DWORD attributes = GetFileAttributesA(path.c_str());
            if (path.empty() || attributes == INVALID_FILE_ATTRIBUTES) return MAPI_E_ATTACHMENT_NOT_FOUND;
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) return MAPI_E_ATTACHMENT_OPEN_FAILURE;
            const std::string name = TextOf(d.lpszFileName);
            m.attachments.push_back({d.nPosition, d.flFlags, name.empty() ? LastPart(path) : name, ""});
            sources.push_back(path);
        }
        m.subject = TextOf(message->lpszSubject);
        m.note = TextOf(message->lpszNoteText);
        m.type = TextOf(message->lpszMessageType);
        m.conversation = TextOf(message->lpszConversationID);
        m.date = Now();
        // The sender's flags are kept; each copy says itself whether it is unread or sent.
        const ULONG kept = message->flFlags & ~static_cast<ULONG>(MAPI_UNREAD | MAPI_SENT);
        // Every mailbox of the store that a recipient names gets one copy.
        // Every copy is made ready first and then all are placed, so that a send either
        // reaches every mailbox and the sent folder or none of them.
        Delivery delivery;
        std::set<std::string> delivered;
        for (const auto& p : Profiles()) {
            for (const auto& r : m.recipients) {
                if (!SameText(r.address, p.address) || delivered.count(p.name)) continue;
                const std::string inbox = MailboxFolder(p.name, false);
                if (inbox.empty() || !delivery.Stage(m, sources, inbox, kept | MAPI_UNREAD)) return MAPI_E_FAILURE;
                delivered.insert(p.name);
            }
        }
        const std::string sent = MailboxFolder(session.profile.name, true);
        if (sent.empty() || !delivery.Stage(m, sources, sent, kept | MAPI_SENT)) return MAPI_E_FAILURE;
        return delivery.Place() ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
    });
}

ULONG WINAPI MAPISendDocuments(ULONG_PTR, LPSTR, LPSTR, LPSTR, ULONG) {
    return Guarded([] { return static_cast<ULONG>(MAPI_E_NOT_SUPPORTED); });
}

ULONG WINAPI MAPIFindNext(LHANDLE handle, ULONG_PTR, LPSTR messageType, LPSTR seed, FLAGS flags, ULONG,
                          LPSTR messageId) {
    return Guarded([&]() -> ULONG {
        Session session;
        if (!FindSession(handle, session)) return MAPI_E_INVALID_SESSION;
        if (!messageId) return MAPI_E_FAILURE;
        const std::string folder = MailboxFolder(session.profile.name, false);
        if (folder.empty()) return MAPI_E_FAILURE;
        const std::string type = TextOf(messageType), after = TextOf(seed);
        // The folder's listing is kept between finds, so that walking an inbox costs one
        // listing rather than one a message; the search starts right after the seed.
        const auto ids = ListedIds(folder);
        for (auto it = std::upper_bound(ids->begin(), ids->end(), after); it != ids->end(); ++it) {
            const std::string& id = *it;
            StoredMessage m;
            // A message that cannot be read whole is found whatever is asked, so that its
            // reader hears of it (a read answers "invalid message") rather than missing it;
            // one deleted since the listing is gone.
            const bool whole = ReadMessage(folder, id, m);
            if (!whole && !MessageThere(folder, id)) continue;
            if (whole && (type.empty() ? !IsInterpersonal(m.type) : !SameText(type, m.type))) continue;
            if (whole && (flags & MAPI_UNREAD_ONLY) && !(m.flags & MAPI_UNREAD)) continue;
            // A short id fits the published 64-byte buffer; a long one gets 512 bytes.
            const size_t room = (flags & MAPI_LONG_MSGID) ? 512 : 64;
            lstrcpynA(messageId, id.c_str(), static_cast<int>(room));
            return SUCCESS_SUCCESS;
        }
        return MAPI_E_NO_MESSAGES;
    });
}

ULONG WINAPI MAPIReadMail(LHANDLE handle, ULONG_PTR, LPSTR messageId, FLAGS flags, ULONG, lpMapiMessage* message) {
    return Guarded([&]() -> ULONG {
        Session session;
        if (!FindSession(handle, session)) return MAPI_E_INVALID_SESSION;
        if (!message) return MAPI_E_FAILURE;
        *message = nullptr;
        return ReadInto(session, TextOf(messageId), flags, message);
    });
}

ULONG WINAPI MAPISaveMail(LHANDLE, ULONG_PTR, lpMapiMessage, FLAGS, ULONG, LPSTR) {
    return Guarded([] { return static_cast<ULONG>(MAPI_E_NOT_SUPPORTED); });
}

ULONG WINAPI MAPIDeleteMail(LHANDLE handle, ULONG_PTR, LPSTR messageId, FLAGS, ULONG) {
    return Guarded([&]() -> ULONG {
        Session session;
        if (!FindSession(handle, session)) return MAPI_E_INVALID_SESSION;
        const std::string folder = MailboxFolder(session.profile.name, false);
        if (folder.empty()) return MAPI_E_INVALID_MESSAGE;
        switch (DeleteMessage(folder, TextOf(messageId))) {
            case StoreChange::Done: return SUCCESS_SUCCESS;
            case StoreChange::NoMessage: return MAPI_E_INVALID_MESSAGE;
            case StoreChange::InUse: return MAPI_E_MESSAGE_IN_USE;
            default: return MAPI_E_FAILURE;
        }
    });
}

ULONG WINAPI MAPIFreeBuffer(LPVOID buffer) {
    return Guarded([&]() -> ULONG { return !buffer || Release(buffer) ? SUCCESS_SUCCESS : MAPI_E_FAILURE; });
}

ULONG WINAPI MAPIAddress(LHANDLE handle, ULONG_PTR ui, LPSTR caption, ULONG editFields, LPSTR labels, ULONG count,
                         lpMapiRecipDesc recipients, FLAGS, ULONG, LPULONG newCount, lpMapiRecipDesc* newRecipients) {
    return Guarded([&]() -> ULONG {
        Session session;
        if (!FindSession(handle, session)) return MAPI_E_INVALID_SESSION;
        if (!newCount || !newRecipients) return MAPI_E_FAILURE;
        *newCount = 0;
        *newRecipients = nullptr;
        if (editFields > 4) return MAPI_E_INVALID_EDITFIELDS;
        std::vector<StoredRecipient> chosen;
        for (ULONG i = 0; i < count && recipients; ++i)
            chosen.push_back({recipients[i].ulRecipClass, TextOf(recipients[i].lpszName),
                              BareAddress(TextOf(recipients[i].lpszAddress))});
        const std::string label = editFields == 1 ? TextOf(labels) : "";
        if (!AddressBookDialog(WindowOf(ui), TextOf(caption), static_cast<int>(editFields), label, chosen))
            return MAPI_USER_ABORT;
        if (chosen.empty()) return SUCCESS_SUCCESS;
        auto buffer = std::make_unique<Buffer>();
        auto* out = buffer->Array<MapiRecipDesc>(chosen.size());
        for (size_t i = 0; i < chosen.size(); ++i) FillRecipient(*buffer, out[i], chosen[i]);
        *newCount = static_cast<ULONG>(chosen.size());
        *newRecipients = static_cast<lpMapiRecipDesc>(Publish(std::move(buffer), out));
        return SUCCESS_SUCCESS;
    });
}

ULONG WINAPI MAPIDetails(LHANDLE, ULONG_PTR, lpMapiRecipDesc, FLAGS, ULONG) {
    return Guarded([] { return static_cast<ULONG>(MAPI_E_NOT_SUPPORTED); });
}

ULONG WINAPI MAPIResolveName(LHANDLE handle, ULONG_PTR ui, LPSTR name, FLAGS flags, ULONG,
                             lpMapiRecipDesc* recipient) {
    return Guarded([&]() -> ULONG {
        Session session;
        if (!FindSession(handle, session)) return MAPI_E_INVALID_SESSION;
        if (!recipient) return MAPI_E_FAILURE;
        *recipient = nullptr;
        Person p;
        if (const ULONG code = Resolve(TextOf(name), flags, ui, p)) return code;
        auto buffer = std::make_unique<Buffer>();
        auto* out = buffer->Array<MapiRecipDesc>(1);
        FillRecipient(*buffer, *out, {MAPI_TO, p.name, p.address});
        *recipient = static_cast<lpMapiRecipDesc>(Publish(std::move(buffer), out));
        return SUCCESS_SUCCESS;
    });
}

LONG WINAPI MailStoreOpenBuffers() { return OpenBuffers(); }
LONG WINAPI MailStoreCalls() { return calls.load(); }
LONG WINAPI MailStoreSessions() {
    Sessions& s = sessions();
    std::lock_guard guard(s.lock);
    return static_cast<LONG>(s.open.size());
}

}  // extern "C"
