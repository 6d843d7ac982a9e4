#include "storefiles.h"

#include <mapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

#include "folderturn.h"
#include "storeio.h"
#include "storecounts.h"
#include "storelock.h"
#include "storesteps.h"
#include "unfinished.h"

namespace mailstore {

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// One-line fields keep tabs, line ends and backslashes as escapes.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

// Ids are eight digits: nothing else reaches a path.
bool ValidId(const std::string& id) {
    return id.size() == 8 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string RecipientLine(const char* key, const StoredRecipient& r) {
    return std::string(key) + ": " + Decimal(r.recipClass) + "\t" + Escape(r.name) + "\t" + Escape(r.address) +
           "\n";
}

bool ParseRecipient(const std::string& value, StoredRecipient& r) {
    const auto fields = Fields(value);
    if (fields.size() != 3) return false;
    r.recipClass = Count(fields[0]);
    r.name = Unescape(fields[1]);
    r.address = Unescape(fields[2]);
    return true;
}

// Where the digits of the "Flags:" field stand in a message file, for a mark in place.
struct FlagsField {
    size_t at = std::string::npos, length = 0;
};

// The message of a file's text: false for no whole message (the fields read are kept,
// and parsing goes on past a damaged line so that every file it names is known).
bool ParseMessage(const std::string& text, const std::string& id, StoredMessage& m, FlagsField* flags = nullptr) {
    m = StoredMessage{};
    m.id = id;
    bool whole = true;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // A header line saved with CR LF (as a Windows editor saves it) reads as with LF:
        // a field's own line ends are escaped, so a CR before the LF is never a field's.
        const size_t cut = end > start && text[end - 1] == '\r' ? end - 1 : end;
        const std::string line = text.substr(start, cut - start);
        const size_t lineStart = start;
        start = end + 1;
        const size_t colon = line.find(": ");
        const std::string key = line.substr(0, colon);
        const std::string value = colon == std::string::npos ? "" : line.substr(colon + 2);
        if (key == "Originator") {
            whole = ParseRecipient(value, m.originator) && whole;
        } else if (key == "Recipient") {
            StoredRecipient r;
            if (ParseRecipient(value, r))
                m.recipients.push_back(r);
            else
                whole = false;
        } else if (key == "Subject") {
            m.subject = Unescape(value);
        } else if (key == "Type") {
            m.type = Unescape(value);
        } else if (key == "Date") {
            m.date = Unescape(value);
        } else if (key == "Flags") {
            m.flags = Count(value);
            if (flags) *flags = {lineStart + colon + 2, value.size()};
        } else if (key == "Conversation") {
            m.conversation = Unescape(value);
        } else if (key == "Attachment") {
            const auto f = Fields(value);
            if (f.size() != 4) {
                whole = false;
                continue;
            }
            m.attachments.push_back({Count(f[0]), Count(f[1]), Unescape(f[2]), Unescape(f[3])});
            // A name that is not one of this message's own files (another message's file,
            // a path) makes it no whole message: nothing of another is read or removed.
            whole = OwnStoredName(id, m.attachments.back().storedName) && whole;
        } else if (key == "Note") {
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) return false;
            // The note is the rest of the file, exactly as long as its line says: one cut
            // short, or with bytes changed or added after it (an editor that made its line
            // ends CR LF, words typed after it), is told, never read in part.
            const size_t length = Count(value);
            if (start > text.size() || text.size() - start != length) return false;
            m.note = text.substr(start);
            return whole;
        }
    }
    // The writer puts the note last: a file that ends before it was cut short.
    return false;
}

// The folder's counter file: the last id given, then the count of changes of the
// folder's messages, both fixed-width digits ("00000012\n0000000042\n"), written in
// place in the folder's turn so that a reader holding it (a listing) never stands in a
// writer's way: under Wine no file that any program holds open can be replaced.
struct FolderCounter {
    unsigned long lastId = 0;
    unsigned long long changes = 0;
};

constexpr unsigned long long kChangesWrap = 10000000000ull;  // ten digits

std::string CounterPath(const std::string& folder) { return folder + "\\last-id.txt"; }

bool ParseCounter(const std::string& text, FolderCounter& counter) {
    const auto lines = Lines(text);
    if (lines.empty()) return false;
    counter.lastId = Count(lines[0].substr(0, lines[0].find_first_not_of("0123456789")));
    counter.changes = lines.size() > 1 ? Count(lines[1]) : 0;
    return true;
}

// The counter as it stands, read through an open file; without its file (or from an
// empty one), the last id is the highest of the folder's messages.
FolderCounter CounterOf(const std::string& folder, HANDLE file) {
    FolderCounter counter;
    std::string text;
    if (file != INVALID_HANDLE_VALUE && ReadOpen(file, text) && ParseCounter(text, counter)) return counter;
    for (const auto& id : MessageIds(folder)) counter.lastId = std::max(counter.lastId, Count(id));
    return counter;
}

// Changes the counter in place, in one opening of its file (made when missing); the
// caller holds the folder's turn. False when it could not be written.
template <typename Change>
bool UpdateCounter(const std::string& folder, Change&& change) {
    const Handle f(CreateFileA(CounterPath(folder).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.open()) return false;
    FolderCounter counter = CounterOf(folder, f.h);
    if (!change(counter)) return false;
    return WriteAt(f.h, 0, Digits(counter.lastId, 8) + "\n" + Digits(counter.changes, 10) + "\n");
}

// What tells that a folder's listing may have changed: the count of changes that this
// store's programs made (every message placed or removed counts), and the folder's last
// change, which tells of files added or removed by hand.
struct ListingStamp {
    unsigned long long modified = 0, changes = 0;
    bool operator==(const ListingStamp&) const = default;
};

ListingStamp StampOf(const std::string& folder, const char* step = nullptr) {
    ListingStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(folder.c_str(), GetFileExInfoStandard, &data))
        stamp.modified = (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                         data.ftLastWriteTime.dwLowDateTime;
    FolderCounter counter;
    std::string text;
    if (ReadWhole(CounterPath(folder), text, step) && ParseCounter(text, counter)) stamp.changes = counter.changes;
    return stamp;
}

// A folder's time of change is kept coarsely (a clock tick, two seconds on some disks):
// a change by hand close after another may show the same time. A listing made within
// that while of the folder's last change is provisional: it is listed again once the
// change is older than that, whatever the stamp says.
bool Settled(const ListingStamp& stamp) {
    constexpr unsigned long long kCoarsest = 3ull * 10000000ull;  // 3 s in 100 ns
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const unsigned long long at = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return stamp.modified != 0 && at > stamp.modified + kCoarsest;
}

// The listings kept, by folder (letter case aside). Made when the library is loaded:
// nothing of them is made at a first use that an unload would not give back.
struct Listing {
    ListingStamp stamp;
    std::shared_ptr<IdSet> ids;
    bool settled = false;
};
StoreLock g_listingLock;
std::map<std::string, Listing> g_listings;
std::atomic<LONG> g_listed{0};

std::string ListingKey(const std::string& folder) {
    std::string key = folder;
    CharUpperBuffA(key.data(), static_cast<DWORD>(key.size()));
    return key;
}

// After this program removed a message: the folder's kept listing, when it was the
// folder as it stood right before, is kept without it (provisional, as the folder just
// changed); else it goes.
void ForgetListed(const std::string& folder, const std::string& id, const ListingStamp& before,
                  const ListingStamp& after) {
    std::lock_guard guard(g_listingLock);
    const auto it = g_listings.find(ListingKey(folder));
    if (it == g_listings.end()) return;
    if (!(it->second.stamp == before)) {
        g_listings.erase(it);
        return;
    }
    // A find that holds the listing keeps its own copy.
    if (it->second.ids.use_count() > 1) it->second.ids = std::make_shared<IdSet>(*it->second.ids);
    it->second.ids->erase(id);
    it->second.stamp = after;
    it->second.settled = false;
}

}  // namespace

HMODULE StoreModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&StoreModule), &module);
    return module;
}

std::string Root() {
    char buffer[MAX_PATH * 2];
    const DWORD n = GetEnvironmentVariableA("VELMORA_MAILSTORE", buffer, sizeof buffer);
    std::string root;
    if (n > 0 && n < sizeof buffer) {
        root = buffer;
    } else {
        const DWORD m = GetModuleFileNameA(StoreModule(), buffer, sizeof buffer);
        root.assign(buffer, m < sizeof buffer ? m : 0);
        const size_t slash = root.find_last_of("\\/");
        root = (slash == std::string::npos ? std::string(".") : root.substr(0, slash)) + "\\mailstore";
    }
    while (root.size() > 3 && (root.back() == '\\' || root.back() == '/')) root.pop_back();
    return root;
}

std::vector<Profile> Profiles() {
    std::vector<Profile> profiles;
    std::string text;
    if (!ReadWhole(Root() + "\\profiles.txt", text)) return profiles;
    for (const auto& line : Lines(text)) {
        const auto f = Fields(line);
        if (f.size() >= 3 && !f[0].empty()) profiles.push_back({f[0], f[1], f[2]});
    }
    return profiles;
}

std::vector<Person> AddressBook() {
    std::vector<Person> people;
    std::string text;
    if (!ReadWhole(Root() + "\\addressbook.txt", text)) return people;
    for (const auto& line : Lines(text)) {
        const auto f = Fields(line);
        if (f.size() >= 2 && !f[0].empty()) people.push_back({f[0], f[1]});
    }
    return people;
}

std::string MailboxFolder(const std::string& profile, bool sent) {
    // A profile name becomes one folder name: nothing that climbs or separates paths.
    if (profile.empty() || profile == "." || profile == ".." ||
        profile.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return "";
    const std::string root = Root();
    const std::string box = root + "\\" + profile;
    const std::string folder = box + (sent ? "\\sent" : "\\inbox");
    CreateDirectoryA(root.c_str(), nullptr);
    CreateDirectoryA(box.c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return "";
    return folder;
}

std::string MessagePath(const std::string& folder, const std::string& id) { return folder + "\\" + id + ".msg"; }

std::vector<std::string> MessageIds(const std::string& folder) {
    ++g_listed;
    std::vector<std::string> ids;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*.msg").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return ids;
    do {
        std::string name = found.cFileName;
        if (name.size() == 12 && name.compare(8, 4, ".msg") == 0 && ValidId(name.substr(0, 8)))
            ids.push_back(name.substr(0, 8));
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A walk that reads (and so marks) or deletes each message as it goes lists the folder
// once: a mark writes in place and changes no listing, and this program's own delete
// takes its id out of the kept listing. A change by another program lists it again.
std::shared_ptr<const IdSet> ListedIds(const std::string& folder) {
    const std::string key = ListingKey(folder);
    const ListingStamp stamp = StampOf(folder, "holds");
    const bool settled = Settled(stamp);
    {
        std::lock_guard guard(g_listingLock);
        const auto it = g_listings.find(key);
        if (it != g_listings.end() && it->second.stamp == stamp && (it->second.settled || !settled))
            return it->second.ids;
    }
    const auto listed = MessageIds(folder);
    auto ids = std::make_shared<IdSet>(listed.begin(), listed.end());
    std::lock_guard guard(g_listingLock);
    g_listings[key] = Listing{stamp, ids, settled};
    return ids;
}

bool MessageThere(const std::string& folder, const std::string& id) {
    return ValidId(id) && GetFileAttributesA(MessagePath(folder, id).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ReadMessage(const std::string& folder, const std::string& id, StoredMessage& m, const char* step) {
    if (!ValidId(id)) return false;
    std::string text;
    if (!ReadWhole(MessagePath(folder, id), text, step)) return false;
    return ParseMessage(text, id, m);
}

std::string MessageText(const StoredMessage& m) {
    std::string text = RecipientLine("Originator", m.originator);
    for (const auto& r : m.recipients) text += RecipientLine("Recipient", r);
    text += "Subject: " + Escape(m.subject) + "\n";
    text += "Type: " + Escape(m.type) + "\n";
    text += "Date: " + Escape(m.date) + "\n";
    text += "Flags: " + Decimal(m.flags) + "\n";
    text += "Conversation: " + Escape(m.conversation) + "\n";
    for (const auto& a : m.attachments)
        text += "Attachment: " + Decimal(a.position) + "\t" + Decimal(a.flags) + "\t" + Escape(a.fileName) + "\t" +
                Escape(a.storedName) + "\n";
    text += "Note: " + Decimal(m.note.size()) + "\n" + m.note;
    return text;
}

bool OwnStoredName(const std::string& id, const std::string& storedName) {
    return ValidId(id) && storedName.size() > id.size() + 1 && storedName.compare(0, id.size(), id) == 0 &&
           storedName[id.size()] == '-' && storedName.find_first_of("\\/:") == std::string::npos;
}

bool PlaceStaged(const std::string& staged, const std::string& folder, const std::string& id) {
    if (!ValidId(id)) return false;
    const FolderTurn turn(folder);
    if (!turn.held() || !MoveFileExA(staged.c_str(), MessagePath(folder, id).c_str(), 0)) return false;
    CountChange(folder);
    return true;
}

StoreChange MarkRead(const std::string& folder, const std::string& id) {
    if (!ValidId(id)) return StoreChange::NoMessage;
    const FolderTurn turn(folder);
    if (!turn.held()) return StoreChange::Failed;
    // Read again in the turn: what another program changed or deleted since the
    // caller's read counts, and a deleted message is never written back.
    const Handle f(CreateFileA(MessagePath(folder, id).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.open()) {
        const DWORD error = GetLastError();
        return Missing(error) ? StoreChange::NoMessage
                              : error == ERROR_SHARING_VIOLATION ? StoreChange::InUse : StoreChange::Failed;
    }
    std::string text;
    StoredMessage m;
    FlagsField field;
    if (!ReadOpen(f.h, text)) return StoreChange::Failed;
    if (!ParseMessage(text, id, m, &field)) return StoreChange::NoMessage;
    if (!(m.flags & MAPI_UNREAD)) return StoreChange::Done;
    Step("mark: holds the message");
    // The flag is the lowest bit of an odd number: clearing it never changes how many
    // digits it takes, so the field is written over in place, one digit or a few.
    const std::string digits = Digits(m.flags & ~static_cast<ULONG>(MAPI_UNREAD), field.length);
    if (digits.size() != field.length || !WriteAt(f.h, static_cast<DWORD>(field.at), digits))
        return StoreChange::Failed;
    Step("mark: written");
    return StoreChange::Done;
}

StoreChange DeleteMessage(const std::string& folder, const std::string& id) {
    if (!ValidId(id)) return StoreChange::NoMessage;
    const FolderTurn turn(folder);
    if (!turn.held()) return StoreChange::Failed;
    const ListingStamp before = StampOf(folder);
    // The message and every file of it are opened for deleting first; only when all
    // could be is any removed, so a delete that cannot be done leaves the message whole.
    std::vector<Handle> files;
    std::vector<std::string> names;
    files.push_back(OpenForDelete(MessagePath(folder, id)));
    if (!files.back().open()) return Missing(GetLastError()) ? StoreChange::NoMessage : StoreChange::InUse;
    names.push_back(id + ".msg");
    // A message cut short goes too, with the attachment files it names before the cut;
    // a name not its own is never removed.
    StoredMessage m;
    ReadMessage(folder, id, m);
    for (const auto& a : m.attachments) {
        if (!OwnStoredName(id, a.storedName)) continue;
        files.push_back(OpenForDelete(folder + "\\" + a.storedName));
        if (!files.back().open()) {
            if (!Missing(GetLastError())) return StoreChange::InUse;
            files.pop_back();
            continue;
        }
        names.push_back(a.storedName);
    }
    // From the record on, the delete is done whatever happens to this program.
    std::string items;
    const std::string relative = RelativeFolder(folder);
    for (const auto& name : names) items += ChangeRecord::Item("file", relative, name);
    ChangeRecord record;
    if (!record.Begin("removing", items)) return DiskFull(GetLastError()) ? StoreChange::DiskFull : StoreChange::Failed;
    Step("delete: recorded");
    for (size_t i = 0; i < files.size(); ++i) {
        if (!MarkForDelete(files[i], true)) {
            // Taken back: the delete ends as if it never began.
            for (size_t k = 0; k < i; ++k) MarkForDelete(files[k], false);
            return StoreChange::InUse;
        }
        Step("delete: marked a file");
    }
    files.clear();  // the files go as their handles close
    CountChange(folder);
    ForgetListed(folder, id, before, StampOf(folder));
    Step("delete: removed");
    return StoreChange::Done;
}

std::string NewId(const std::string& folder) {
    const FolderTurn turn(folder);
    if (!turn.held()) return "";
    // The counter names the last id given; messages past it (a counter put back, or one
    // lost) are stepped over. Only without a counter is the folder listed, so that a
    // send into a full inbox costs no listing.
    unsigned long given = 0;
    const bool written = UpdateCounter(folder, [&](FolderCounter& counter) {
        while (counter.lastId < 99999999 && MessageThere(folder, Digits(counter.lastId + 1, 8))) ++counter.lastId;
        if (counter.lastId >= 99999999) return false;
        given = ++counter.lastId;
        return true;
    });
    return written ? Digits(given, 8) : "";
}

LONG ListingsMade() { return g_listed.load(); }

void CountChange(const std::string& folder) {
    UpdateCounter(folder, [](FolderCounter& counter) {
        counter.changes = (counter.changes + 1) % kChangesWrap;
        return true;
    });
}

bool SameText(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

std::string Now() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    char text[32];
    std::snprintf(text, sizeof text, "%04u/%02u/%02u %02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return text;
}

}  // namespace mailstore
