// Walking an inbox: every message of an inbox of 1 000 and of 4 000 found in turn by
// MAPIFindNext, as a host walks its inbox, looking at each, reading each (which marks it
// read) or deleting each as it goes, and the ratio of the two times of each walk (about
// 4 when a step of the walk costs the same whatever the inbox holds, 16 when a walk
// grows with the square). Prints its figures; checks nothing.
#include <windows.h>
#include <mapi.h>

#include <cstdio>
#include <string>

#include "benchtiming.h"
#include "storefixture.h"

namespace {

// A store whose profile "bob" holds n unread messages, written as the store writes them.
std::string MakeStore(int n) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string root = std::string(temp) + "velmora-mail-bench-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(n);
    RemoveTree(root);
    CreateDirectoryA(root.c_str(), nullptr);
    CreateDirectoryA((root + "\\bob").c_str(), nullptr);
    CreateDirectoryA((root + "\\bob\\inbox").c_str(), nullptr);
    WriteFileBytes(root + "\\profiles.txt", "bob\t\tbob@velmora.test\n");
    WriteFileBytes(root + "\\addressbook.txt", "Bob Baker\tbob@velmora.test\n");
    for (int i = 1; i <= n; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "%08d", i);
        const std::string note = "Message " + std::to_string(i);
        WriteFileBytes(root + "\\bob\\inbox\\" + id + ".msg",
                  "Originator: 0\tAlice Archer\talice@velmora.test\n"
                  "Recipient: 1\tBob Baker\tbob@velmora.test\n"
                  "Subject: Figures " + std::to_string(i) + "\nType: \nDate: 2026/05/01 09:30\nFlags: 1\n"
                  "Conversation: \nNote: " + std::to_string(note.size()) + "\n" + note);
    }
    WriteFileBytes(root + "\\bob\\inbox\\last-id.txt", std::to_string(n) + "\n");
    // An inbox that has stood a while, as a host finds it: its last change a minute ago.
    const HANDLE folder = CreateFileA((root + "\\bob\\inbox").c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder != INVALID_HANDLE_VALUE) {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER at;
        at.LowPart = now.dwLowDateTime;
        at.HighPart = now.dwHighDateTime;
        at.QuadPart -= 60ull * 10000000ull;
        const FILETIME before = {at.LowPart, at.HighPart};
        SetFileTime(folder, nullptr, nullptr, &before);
        CloseHandle(folder);
    }
    return root;
}

}  // namespace

int main() {
    const HMODULE mapi = LoadLibraryA("mapi32.dll");
    const auto logon = reinterpret_cast<LPMAPILOGON>(reinterpret_cast<void*>(GetProcAddress(mapi, "MAPILogon")));
    const auto logoff = reinterpret_cast<LPMAPILOGOFF>(reinterpret_cast<void*>(GetProcAddress(mapi, "MAPILogoff")));
    const auto findNext =
        reinterpret_cast<LPMAPIFINDNEXT>(reinterpret_cast<void*>(GetProcAddress(mapi, "MAPIFindNext")));
    if (!logon || !logoff || !findNext) {
        std::printf("our own mapi32.dll is not beside the program\n");
        return 1;
    }
    const auto readMail =
        reinterpret_cast<LPMAPIREADMAIL>(reinterpret_cast<void*>(GetProcAddress(mapi, "MAPIReadMail")));
    const auto deleteMail =
        reinterpret_cast<LPMAPIDELETEMAIL>(reinterpret_cast<void*>(GetProcAddress(mapi, "MAPIDeleteMail")));
    const auto freeBuffer =
        reinterpret_cast<LPMAPIFREEBUFFER>(reinterpret_cast<void*>(GetProcAddress(mapi, "MAPIFreeBuffer")));
    if (!readMail || !deleteMail || !freeBuffer) return 1;
    const struct {
        const char* walk;
        const char* figure;
    } walks[] = {{"looked at", "inbox walk"}, {"read", "inbox walk reading each"}, {"deleted", "inbox walk deleting each"}};
    for (const auto& walk : walks) {
        const std::string kind = walk.walk;
        double seconds[2] = {};
        const int sizes[2] = {1000, 4000};
        for (int k = 0; k < 2; ++k) {
            const std::string root = MakeStore(sizes[k]);
            SetEnvironmentVariableA("VELMORA_MAILSTORE", root.c_str());
            LHANDLE session = 0;
            if (logon(0, const_cast<char*>("bob"), nullptr, 0, 0, &session) != SUCCESS_SUCCESS) return 1;
            int found = 0, failed = 0;
            seconds[k] = BenchSeconds(1, [&](int) {
                char seed[64] = "", id[64] = "";
                while (findNext(session, 0, nullptr, seed, 0, 0, id) == SUCCESS_SUCCESS) {
                    ++found;
                    lstrcpynA(seed, id, sizeof seed);
                    if (kind == "read") {
                        lpMapiMessage m = nullptr;
                        if (readMail(session, 0, id, 0, 0, &m) != SUCCESS_SUCCESS) ++failed;
                        if (m) freeBuffer(m);
                    } else if (kind == "deleted" && deleteMail(session, 0, id, 0, 0) != SUCCESS_SUCCESS) {
                        ++failed;
                    }
                }
            });
            logoff(session, 0, 0, 0);
            RemoveTree(root);
            std::printf("inbox of %d messages, each %s: %d found in %.3f s\n", sizes[k], walk.walk, found, seconds[k]);
            if (found != sizes[k] || failed) return 1;
        }
        const double ratio = seconds[1] / seconds[0];
        std::printf("ratio 4 000 / 1 000: %.2f (about 4 when linear, 16 when squared)\n", ratio);
        BenchFigure((std::string(walk.figure) + ", 1 000 messages").c_str(), seconds[0], "s");
        BenchFigure((std::string(walk.figure) + ", 4 000 messages").c_str(), seconds[1], "s");
        BenchFigure((std::string(walk.figure) + ", 4 000 / 1 000").c_str(), ratio, "ratio", "about 4");
    }
    FreeLibrary(mapi);
    return 0;
}
