// A small disk of the test's own, for tests of what a full disk does: a file system in
// memory (tmpfs) of the given size, mounted outside Wine at a folder of /tmp by a shell
// script (as root, or with sudo where the user may). It goes when the object goes, and
// when the test program ends without that (killed): the program holds a file of it
// open, which keeps it from being unmounted, and a watcher outside Wine unmounts it
// once nothing holds it. Where mounting is not allowed, mounted() is false and reason()
// says why, for the test to skip that row.
#pragma once
#include <windows.h>

#include <string>

#include "unixshell.h"

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes) {
        static LONG made = 0;
        const std::string name = "smalldisk-" + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(InterlockedIncrement(&made)) + "-" + std::to_string(GetTickCount());
        unix_ = "/tmp/velmora-" + name;
        const std::string answer = runUnixScript(
            name, kAsRoot + "d=" + unix_ + "\n" +
                      "if mkdir -p \"$d\" && as_root mount -t tmpfs -o size=" + std::to_string(kilobytes) +
                      "k,mode=0777 velmora-smalldisk \"$d\" >\"$OUT.log\" 2>&1; then\n"
                      "  touch \"$d/.held\"; echo mounted >\"$OUT\"\n"
                      // Unmounted once the program no longer holds .held open (a busy
                      // disk cannot be), or when it never took hold of it.
                      "  setsid sh -c 'd=\"$1\"; as_root() { if [ \"$(id -u)\" = 0 ]; then \"$@\"; else sudo -n \"$@\"; fi; };"
                      " i=0; while [ ! -e \"$d/.taken\" ] && [ $i -lt 120 ]; do sleep 1; i=$((i+1)); done;"
                      " while mountpoint -q \"$d\"; do as_root umount \"$d\" 2>/dev/null || sleep 1; done;"
                      " rmdir \"$d\" 2>/dev/null' watcher \"$d\" </dev/null >/dev/null 2>&1 &\n"
                      "else\n"
                      "  { echo \"no small disk could be mounted here:\"; cat \"$OUT.log\"; } >\"$OUT\"; rmdir \"$d\" 2>/dev/null\n"
                      "fi\n"
                      "rm -f \"$OUT.log\"");
        if (answer.rfind("mounted", 0) != 0) {
            reason_ = answer;
            return;
        }
        path_ = "Z:" + unix_;
        for (char& c : path_)
            if (c == '/') c = '\\';
        held_ = CreateFileA((path_ + "\\.held").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
        if (held_ == INVALID_HANDLE_VALUE) {
            reason_ = "the small disk could not be held open";
            return;
        }
        const HANDLE taken = CreateFileA((path_ + "\\.taken").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (taken != INVALID_HANDLE_VALUE) CloseHandle(taken);
    }
    ~SmallDisk() {
        if (held_ != INVALID_HANDLE_VALUE) CloseHandle(held_);
        if (unix_.empty()) return;
        runUnixScript("un" + unix_.substr(unix_.rfind('-') + 1),
                      kAsRoot + "d=" + unix_ + "\n" +
                          "for i in $(seq 1 30); do mountpoint -q \"$d\" || break; as_root umount \"$d\" 2>/dev/null || sleep 1; done\n"
                          "rmdir \"$d\" 2>/dev/null; echo done >\"$OUT\"");
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return held_ != INVALID_HANDLE_VALUE; }
    const std::string& reason() const { return reason_; }
    // The disk's folder as Windows programs reach it ("Z:\tmp\velmora-smalldisk-...").
    const std::string& path() const { return path_; }

private:
    static inline const std::string kAsRoot =
        "as_root() { if [ \"$(id -u)\" = 0 ]; then \"$@\"; else sudo -n \"$@\"; fi; }\n";
    std::string unix_, path_, reason_;
    HANDLE held_ = INVALID_HANDLE_VALUE;
};
