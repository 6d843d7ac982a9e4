// The mail library's sample host: loads mestrel.dll by name, connects, mails itself a
// note with a CC and a text file attached, finds and reads the message back (as texts,
// then as a host record), saves the attachment and says goodbye.
//   mail_demo <mail store root> <folder for the saved attachment>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bastrelrecords.h"
#include "bastreltest.h"
#include "mestrel.h"
#include "output_folder.h"

namespace {

// Set once in main before the first At() or Says() call; both look up exports through it, so
// neither may run after FreeLibrary.
HMODULE g_mail = nullptr;

// Finds an export by ordinal. Callers take F from the header with decltype, which gives the
// signature without linking to the function; the pairing of ordinal and type is kept by hand, so a
// wrong number would call another function with these arguments.
template <typename F>
F At(int ordinal) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(g_mail, MAKEINTRESOURCEA(ordinal))));
}

// Copies the text out of a host string. A zero handle or a failed lock gives "", so results that
// were never filled in can be printed as they are.
std::string Text(HostString handle) {
    const char* text = handle ? BastrelStringLock(handle, nullptr) : nullptr;
    return text ? text : "";
}

// Reads a string handle out of the record's raw bytes; memcpy makes the read independent of the
// field's alignment.
DWORD Word(const BYTE* at) {
    DWORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The record's counts are host numbers, not plain integers, so they go through the kit's
// conversion; Word() would return their raw bytes.
LONG Number(const BYTE* at) {
    LONG value = 0;
    BastrelNumberToLong(at, &value);
    return value;
}

// Simple MAPI's peek (the message stays unread) and no attachment files.
constexpr DWORD kPeekWithoutFiles = 0x80 | 0x800;

// What a code means, in the library's words.
std::string Says(LONG code) {
    // 100 is the success code that main tests for; other codes are turned into text by the library
    // itself, so mestrel.dll must be loaded.
    return code == 100 ? "done" : Text(At<decltype(&MailErrorStr)>(17)(0, code));
}

// What is wrong with the store for this demo, or "" when it holds the demo's profile: a
// logon over a missing or empty store would only say "Logon failure".
std::string StoreProblem(const std::string& store) {
    const DWORD attributes = GetFileAttributesA(store.c_str());
    // The first test must stay: INVALID_FILE_ATTRIBUTES has all bits set, so a missing path would
    // pass the directory test alone.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "the mail store " + store + " is missing";
    FILE* f = std::fopen((store + "\\profiles.txt").c_str(), "rb");
    if (!f) return "the mail store " + store + " has no profiles.txt";
    char line[512];
    // The tab is part of the five compared characters, so a profile named "demo2" does not count
    // as "demo".
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) found = std::strncmp(line, "demo\t", 5) == 0;
    std::fclose(f);
    return found ? "" : "the mail store " + store + " has no profile \"demo\" in profiles.txt";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mail_demo <mail store root> <folder for the saved attachment>\n");
        return 2;
    }
    std::string store = argv[1], saved = argv[2];
    // Backslashes are used for the names appended later, so both arguments are brought to the same
    // form first.
    for (std::string* path : {&store, &saved})
        for (char& c : *path)
            if (c == '/') c = '\\';
    // Set before mestrel.dll is loaded, so the store's path is already in the process environment
    // when the library starts.
    SetEnvironmentVariableA("VELMORA_MAILSTORE", store.c_str());
    if (!demo::OutputFolder(saved)) return 1;
    if (const std::string problem = StoreProblem(store); !problem.empty()) {
        std::fprintf(stderr,
                     "%s.\nMake it as examples/README.md shows, for example:\n"
                     "  mkdir -p build/demo/mailstore\n"
                     "  printf 'demo\\tvelmora\\tdemo@velmora.test\\nida\\t\\tida@velmora.test\\n' "
                     ">build/demo/mailstore/profiles.txt\n"
                     "  printf 'Velmora Demo\\tdemo@velmora.test\\nIda Reyes\\tida@velmora.test\\n' "
                     ">build/demo/mailstore/addressbook.txt\n",
                     problem.c_str());
        return 1;
    }
    const std::string attachment = saved + "\\figures.txt";
    // The file has to exist before MailSend, which is given only its path.
    if (!demo::WriteOutputFile(attachment, "month;orders;amount\r\nMay;42;1234.50\r\nJune;57;1710.25\r\n",
                               "attachment:       "))
        return 1;

    g_mail = LoadLibraryA("mestrel.dll");
    if (!g_mail) {
        std::fprintf(stderr, "mestrel.dll did not load\n");
        return 1;
    }
    std::printf("MailInitialize(1): %ld\n", At<decltype(&MailInitialize)>(21)(1));
    DWORD session = 0;
    // Fills in the session number that the calls below pass on, up to MailDisconnect.
    const LONG connected = At<decltype(&MailConnect)>(9)("demo", "velmora", 0, 0, &session);
    std::printf("MailConnect(\"demo\"): %ld (%s), session %lu\n", connected, Says(connected).c_str(), session);
    if (connected != 100) return 1;

    // A failed send does not stop the demo; it shows in the exit code at the end.
    const LONG sent = At<decltype(&MailSend)>(16)(session, "", "May figures", "The figures for May are attached.",
                                                  "Velmora Demo", "Ida Reyes", "", attachment.c_str(), 0, 0, 0);
    std::printf("MailSend to itself, CC Ida Reyes, with figures.txt: %ld (%s)\n", sent, Says(sent).c_str());

    // All start at zero, so a text the call leaves unset prints as empty through Text().
    HostString date = 0, seed = 0, id = 0, idOut = 0, subject = 0, note = 0, from = 0, to = 0, files = 0;
    DWORD unread = 0, receipt = 0, found = 0;
    const LONG next = At<decltype(&MailGetNextMessage)>(18)(session, "", &date, &seed, &id, &idOut, &subject, &note,
                                                            &from, &to, &files, &unread, &receipt, &found, 1, 0);
    std::printf("MailGetNextMessage: %ld (%s)\n", next, Says(next).c_str());
    if (next != 100) return 1;
    std::printf("  id          %s\n  date        %s\n  from        %s\n  recipients  %s\n  subject     %s\n"
                "  note        \"%s\"\n  attachments %s\n  unread      %lu\n",
                Text(idOut).c_str(), Text(date).c_str(), Text(from).c_str(), Text(to).c_str(), Text(subject).c_str(),
                Text(note).c_str(), Text(files).c_str(), unread);

    // The same message as a host record, with arrays for its recipients and attachments.
    DWORD record[3] = {};
    // Three words identify the record, and both the lock and GCMXReadMail need all of them.
    BastrelTestRecordNew(kHostMailRecordSize, record);
    BYTE* bytes = static_cast<BYTE*>(BastrelRecordLock(record[0], record[1], record[2]));
    const HostArray recipients = BastrelTestRecordArrayNew(kHostRecipRecordSize);
    const HostArray attachments = BastrelTestRecordArrayNew(kHostFileRecordSize);
    // The arrays are created separately and their 4-byte handles put into the record before the
    // read, so that the library finds somewhere to put recipients and attachments.
    std::memcpy(bytes + kHostMailRecips, &recipients, 4);
    std::memcpy(bytes + kHostMailFiles, &attachments, 4);
    // Reads the message that MailGetNextMessage found, by the id it returned.
    const LONG read = At<decltype(&GCMXReadMail)>(5)(session, idOut, record[0], record[1], record[2], 0,
                                                     kPeekWithoutFiles);
    // The originator is a recipient record embedded in the mail record, so its fields are reached
    // by adding the two offsets.
    std::printf("GCMXReadMail: %ld (%s)\n  subject     %s\n  originator  %s <%s>\n  recipients  %ld\n"
                "  attachments %ld\n",
                read, Says(read).c_str(), Text(Word(bytes + kHostMailSubject)).c_str(),
                Text(Word(bytes + kHostMailOriginator + kHostRecipName)).c_str(),
                Text(Word(bytes + kHostMailOriginator + kHostRecipAddress)).c_str(),
                Number(bytes + kHostMailRecipCount), Number(bytes + kHostMailFileCount));

    const std::string target = saved + "\\saved-figures.txt";
    // Removes the copy of an earlier run, so that a file found there afterwards comes from this
    // one. A failure because there is none does not matter.
    DeleteFileA(target.c_str());
    // The attachment is asked for in capitals although figures.txt was sent. The target has
    // another name, so the file that was sent stays beside it for comparison.
    const LONG moved =
        At<decltype(&MailSaveAttachment)>(14)(session, Text(idOut).c_str(), "FIGURES.TXT", target.c_str(), 0);
    std::printf("MailSaveAttachment(\"FIGURES.TXT\"): %ld (%s)\n", moved, Says(moved).c_str());

    // The order matters from here: the session ends first, then the library is terminated, then
    // unloaded. Says() calls into the library, so the result is printed before that.
    const LONG closed = At<decltype(&MailDisconnect)>(10)(session);
    std::printf("MailDisconnect: %ld (%s)\n", closed, Says(closed).c_str());
    At<decltype(&MailTerminate)>(7)();
    FreeLibrary(g_mail);
    // The record and its arrays come from the host kit, not from mestrel.dll, so they can be
    // released after it is unloaded. The arrays have handles of their own and are freed one by
    // one.
    BastrelTestRecordFree(recipients);
    BastrelTestRecordFree(attachments);
    BastrelTestRecordFree(record[0]);

    std::printf("message file:     %s\\demo\\inbox\\%s.msg\n", store.c_str(), Text(idOut).c_str());
    std::printf("saved attachment: %s\n", target.c_str());
    // Only sending, reading and saving decide the exit code; a failed connect or search has
    // already returned 1, and the disconnect result is just printed.
    return sent == 100 && read == 100 && moved == 100 ? 0 : 1;
}
