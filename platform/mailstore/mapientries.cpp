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
#include "delivery.h"
#include "filenames.h"
#include "runtimerelease.h"
#include "storecounts.h"
#include "storedialogs.h"
#include "storefiles.h"
#include "storeio.h"
#include "storelock.h"
#include "storesteps.h"
#include "unfinished.h"

using namespace mailstore;

namespace {

std::atomic<LONG> calls{0};

struct Session {
    Profile profile;
    std::string displayName;
};

struct Sessions {
    StoreLock lock;
    std::map<LHANDLE, Session> open;
    LHANDLE last = 0;
};

// Made when the library is loaded: nothing of it is made at a first use that an unload
// would not give back.
Sessions g_sessions;

Sessions& sessions() { return g_sessions; }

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

std::string LastPart(const std::string& path) {
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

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

void FillRecipient(Buffer& buffer, MapiRecipDesc& d, const StoredRecipient& r) {
    d.ulRecipClass = r.recipClass;
    d.lpszName = buffer.Text(r.name);
    d.lpszAddress = buffer.Text(r.address, true);
}

ULONG ReadInto(const Session& session, const std::string& id, FLAGS flags, lpMapiMessage* out) {
    const std::string folder = MailboxFolder(session.profile.name, false);
    StoredMessage m;
    if (folder.empty() || !ReadMessage(folder, id, m, "holds")) return MAPI_E_INVALID_MESSAGE;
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
        const std::string name = PlainFileName(a.fileName.empty() ? "attachment" : a.fileName, room);
        // A second file of one name keeps its kind ("report (2).txt"), under a name that
        // is no other attachment's own, so that each can be asked for by a name of its own.
        std::string path = temporary.path + "\\" + name;
        for (int k = 2; GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; ++k) {
            const std::string numbered = NumberedName(name, k);
            const bool named = std::any_of(m.attachments.begin(), m.attachments.end(),
                                           [&](const StoredAttachment& other) { return SameText(other.fileName, numbered); });
            if (!named) path = temporary.path + "\\" + numbered;
            if (k > 10000) return MAPI_E_ATTACHMENT_WRITE_FAILURE;
        }
        // The message names a file beside it, never one elsewhere on the machine.
        if (!OwnStoredName(id, a.storedName)) return MAPI_E_INVALID_MESSAGE;
        // Counted before it is made: a copy that fails part-way goes with the others.
        temporary.files.push_back(path);
        if (!CopyNew(folder + "\\" + a.storedName, path))
            return DiskFull(GetLastError()) ? MAPI_E_DISK_FULL : MAPI_E_ATTACHMENT_WRITE_FAILURE;
        d.lpszPathName = buffer->Text(path);
    }
    if (!(flags & MAPI_PEEK) && (m.flags & MAPI_UNREAD)) {
        Step("read: before its mark");
        switch (MarkRead(folder, id)) {
            case StoreChange::Done: break;
            case StoreChange::NoMessage: return MAPI_E_INVALID_MESSAGE;
            case StoreChange::InUse: return MAPI_E_MESSAGE_IN_USE;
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
            // The store is opened: what a program that died left under way is finished.
            FinishUnfinishedChanges();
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
        if (!s.open.count(session)) return MAPI_E_INVALID_SESSION;
        // A logoff that fails keeps its session.
        if (!Step("logoff")) return MAPI_E_FAILURE;
        s.open.erase(session);
        return SUCCESS_SUCCESS;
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
        // Every mailbox of the store that a recipient names gets one copy, and the sent
        // folder one: all of them or none (delivery.h).
        Delivery delivery;
        std::set<std::string> delivered;
        for (const auto& p : Profiles()) {
            for (const auto& r : m.recipients) {
                if (!SameText(r.address, p.address) || delivered.count(p.name)) continue;
                const std::string inbox = MailboxFolder(p.name, false);
                if (inbox.empty()) return MAPI_E_FAILURE;
                if (const ULONG code = delivery.Add(m, inbox, kept | MAPI_UNREAD)) return code;
                delivered.insert(p.name);
            }
        }
        const std::string sent = MailboxFolder(session.profile.name, true);
        if (sent.empty()) return MAPI_E_FAILURE;
        if (const ULONG code = delivery.Add(m, sent, kept | MAPI_SENT)) return code;
        return delivery.Deliver(sources);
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
        for (auto it = ids->upper_bound(after); it != ids->end(); ++it) {
            const std::string& id = *it;
            StoredMessage m;
            // A message that cannot be read whole is found whatever is asked, so that its
            // reader hears of it (a read answers "invalid message") rather than missing it;
            // one deleted since the listing is gone.
            const bool whole = ReadMessage(folder, id, m, "holds");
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

}  // extern "C"

namespace mailstore {

LONG CallsMade() { return calls.load(); }

LONG SessionsOpen() {
    Sessions& s = sessions();
    std::lock_guard guard(s.lock);
    return static_cast<LONG>(s.open.size());
}

}  // namespace mailstore
