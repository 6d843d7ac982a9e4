// The turn to spool a document, for every library of the product that starts one.
// Programs printing at once in one Wine prefix name their spool files alike (each its
// first 00001.SPL, and on): the spooler refuses all documents but one with a sharing
// violation, and trying again is no help, as the refused job is left in the program's
// queue and later sent, with the other program's spool file. So a document is spooled
// only in its turn, taken from one mutex of the prefix (of the session on Windows) and
// held until the document has ended. A job waits for its turn as long as the job that
// has it lives, however long its print takes; a job that ended without giving the turn
// back (its program died) leaves the mutex abandoned, and the turn passes.
#pragma once
#include <windows.h>

class SpoolTurn {
public:
    SpoolTurn() : mutex_(CreateMutexA(nullptr, FALSE, "Velmora:PrintJob:SpoolTurn")) {}
    ~SpoolTurn() {
        if (held_) ReleaseMutex(mutex_);
        if (mutex_) CloseHandle(mutex_);
    }
    SpoolTurn(const SpoolTurn&) = delete;
    SpoolTurn& operator=(const SpoolTurn&) = delete;

    // Waits for the turn. Between looks `waiting` runs, on the caller's thread: it keeps
    // the caller's windows working, tells that the job waits, and answers false to give
    // up (a cancel, a quit). False when given up; true at once without the mutex, as a
    // job then goes as it would have alone.
    template <typename Waiting>
    bool take(Waiting&& waiting) {
        if (!mutex_ || held_) return true;
        for (;;) {
            const DWORD waited = MsgWaitForMultipleObjects(1, &mutex_, FALSE, 100, QS_ALLINPUT);
            if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED_0) {
                held_ = true;
                return true;
            }
            if (!waiting()) return false;
        }
    }

private:
    HANDLE mutex_;
    bool held_ = false;
};
