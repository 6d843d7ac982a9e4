// The turn to spool a document, for every library of the product that starts one.
// Programs printing at once in one Wine prefix name their spool files alike (each its
// first 00001.SPL, and on): the spooler refuses all documents but one with a sharing
// violation, and trying again is no help, as the refused job is left in the program's
// queue and later sent, with the other program's spool file. So a document is spooled
// only in its turn, held from before the document starts until it has ended.
//
// The turn is a record shared by the programs of the prefix (of the session on Windows):
// which job holds it (the thread that runs it), under which lease, how far its print has come, and how many
// jobs wait. A job waits for the turn while the holder lives and moves on (it begins its
// document, it ends sheets). A holder whose thread ended (its program died) leaves the
// turn at once; a holder that
// stood still for the bound (hung, or its own box left up in the middle of its print)
// loses it to the job that waited: its next step finds the lease gone, and it ends its
// document. A job waits as long as the holder moves on, however long that is: the bound
// counts the holder's standing still, never the waiter's whole wait. Waiting is never
// silent: `take` runs the caller's waiting procedure, which tells the user and lets them
// cancel (a print that shows nothing gives up for a quit only).
#pragma once
#include <windows.h>

#include <cstdlib>

// The statuses of a print job (ToolsPrintRecord's, after wendrix.h's) that the turn gives.
#define TOOLS_JOB_TURN_LOST 9     // the job stood still past the bound, and another took its turn

class SpoolTurn {
public:
    SpoolTurn()
        : lock_(CreateMutexA(nullptr, FALSE, "Velmora:PrintJob:SpoolTurn:Lock")),
          mapping_(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Record),
                                      "Velmora:PrintJob:SpoolTurn:Record")) {
        if (mapping_) record_ = static_cast<Record*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, sizeof(Record)));
    }
    ~SpoolTurn() {
        if (held_) {
            Locked locked(*this);
            if (mine()) record_->holder = 0;
        }
        if (record_) UnmapViewOfFile(record_);
        if (mapping_) CloseHandle(mapping_);
        if (lock_) CloseHandle(lock_);
    }
    SpoolTurn(const SpoolTurn&) = delete;
    SpoolTurn& operator=(const SpoolTurn&) = delete;

    // How long a holder may stand still before a waiting job takes its turn: a minute,
    // or fewer milliseconds that VELMORA_PRINT_TURN_MS gives (for tests; it never makes
    // the bound longer).
    static DWORD BoundMs() {
        constexpr DWORD kMinute = 60000;
        char text[16] = {};
        const DWORD n = GetEnvironmentVariableA("VELMORA_PRINT_TURN_MS", text, sizeof text);
        if (n == 0 || n >= sizeof text) return kMinute;
        char* end = nullptr;
        const unsigned long ms = std::strtoul(text, &end, 10);
        return end && !*end && ms > 0 && ms < kMinute ? static_cast<DWORD>(ms) : kMinute;
    }

    // Waits for the turn. About every 100 ms of waiting `waiting` runs on the caller's
    // thread: it keeps the caller's windows working, tells that the job waits, and
    // answers false to give up (a cancel, a quit, the bound of a quiet print). False when
    // given up; true at once without the shared record (the job then goes as it would
    // have alone) and when this thread holds the turn (a job cannot wait for one that it
    // runs inside).
    template <typename Waiting>
    bool take(Waiting&& waiting) {
        if (!record_ || !lock_ || held_) return true;
        const DWORD bound = BoundMs();
        LONG seenLease = -1, seenProgress = -1;
        DWORD still = GetTickCount();
        bool counted = false;
        for (;;) {
            {
                Locked locked(*this);
                const LONG holder = record_->holder;
                bool free = holder == 0 || holder == static_cast<LONG>(GetCurrentThreadId()) || !alive(holder);
                if (!free && (record_->lease != seenLease || record_->progress != seenProgress)) {
                    seenLease = record_->lease;
                    seenProgress = record_->progress;
                    still = GetTickCount();
                } else if (!free && GetTickCount() - still >= bound) {
                    free = true;  // the holder stood still: its turn is this job's
                }
                if (free) {
                    if (holder == static_cast<LONG>(GetCurrentThreadId())) {
                        if (counted) --record_->waiting;
                        return true;
                    }
                    record_->holder = static_cast<LONG>(GetCurrentThreadId());
                    lease_ = record_->lease = ++record_->leases;
                    ++record_->progress;
                    if (counted) --record_->waiting;
                    held_ = true;
                    return true;
                }
                if (!counted) {
                    ++record_->waiting;
                    counted = true;
                }
            }
            if (!waiting()) {
                Locked locked(*this);
                --record_->waiting;
                return false;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        }
    }

    // The holder moved on (its document began, a sheet ended): false when the turn is no
    // longer its own, taken by a job that waited while it stood still. True for a job
    // that goes without the record.
    bool step() {
        if (!held_) return true;
        Locked locked(*this);
        if (!mine()) return false;
        ++record_->progress;
        return true;
    }

    // The jobs that wait for the turn now (0 without the shared record).
    static LONG Waiting() {
        SpoolTurn look(false);
        if (!look.record_) return 0;
        Locked locked(look);
        return look.record_->waiting;
    }

private:
    // Shared by the programs; every field is read and written under the lock.
    struct Record {
        LONG holder;    // thread id of the job that holds the turn, 0: free
        LONG lease;     // the holder's lease, new at every take
        LONG progress;  // the holder's steps
        LONG waiting;   // jobs waiting for the turn
        LONG leases;    // the last lease given
    };
    // The lock is held for a few reads and writes only; one left by a program that
    // died is taken over.
    class Locked {
    public:
        explicit Locked(SpoolTurn& turn) : lock_(turn.lock_) {
            const DWORD waited = WaitForSingleObject(lock_, 5000);
            owned_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED_0;
        }
        ~Locked() {
            if (owned_) ReleaseMutex(lock_);
        }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

    private:
        HANDLE lock_;
        bool owned_ = false;
    };

    // A look at the record that takes no turn.
    explicit SpoolTurn(bool) : SpoolTurn() {}

    bool mine() const {
        return record_->holder == static_cast<LONG>(GetCurrentThreadId()) && record_->lease == lease_;
    }
    static bool alive(LONG thread) {
        const HANDLE handle = OpenThread(SYNCHRONIZE, FALSE, static_cast<DWORD>(thread));
        if (!handle) return false;
        const bool running = WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
        CloseHandle(handle);
        return running;
    }

    HANDLE lock_;
    HANDLE mapping_;
    Record* record_ = nullptr;
    LONG lease_ = 0;
    bool held_ = false;
};
