// The process-wide map from session numbers to sessions, and the shape that every
// export touching a session shares: look the number up (19 for a number given before
// and no longer in use, -1 for one never given), run the work, turn what it throws into
// a result, and map Simple MAPI's success to 100.
#pragma once
#include <windows.h>

#include <bitset>
#include <cstdint>
#include <new>

#include "clexcept.h"
#include "clmapword.h"
#include "mailcodes.h"
#include "mapiexception.h"
#include "mapisession.h"

class MailSessionMap {
public:
    MailSessionMap() : m_map(10) {}
    MailSessionMap(const MailSessionMap&) = delete;
    MailSessionMap& operator=(const MailSessionMap&) = delete;
    // At unload: every session is let go without calls into other libraries.
    ~MailSessionMap();

    // The next number: numbers run from 1 to 65535, going on after the last one given
    // and round again past 65535, skipping those in use, so that a number given back is
    // the last to be given again (the first connects of a process are 1 and 2 whatever
    // they answered). Throws 8 ("Too many sessions") while all 65535 are in use.
    WORD NextNumber();
    // Makes the session of the number (binding the messaging library at the first, which
    // may throw the binding's error: the number is then used up and holds nothing).
    CGMapi* Open(WORD number);
    // The session of the number's low 16 bits; throws 19 for a number given before and no
    // longer in use, -1 for one never given.
    CGMapi& Find(DWORD number) const;
    // Lets the session of the number go (logging it off if it is still on) and gives its
    // number back: later calls with it answer 19.
    void Remove(DWORD number);
    // Logs every session off and releases the messaging library.
    void CloseAll();

private:
    CMapWordToOb m_map;
    uint16_t m_counter = 0;
    // The numbers a session was made under: one bit each, so that a number given back
    // still answers 19 ("Invalid session"), as a disconnected session does, while keeping nothing else.
    std::bitset<0x10000> m_given;
};

MailSessionMap& MailSessions();

// Runs the work and answers its result; a CGMapiException answers its code, any other
// failure -1. Nothing is thrown out.
template <typename Work>
long MailGuarded(Work&& work) noexcept {
    try {
        return work();
    } catch (const CGMapiException& e) {
        return e.m_code;
    } catch (...) {
        return kMailUnknown;
    }
}

// The common shape of a session export; the result goes through MailResultCode.
template <typename Work>
long WithSession(DWORD number, Work&& work) noexcept {
    return MailResultCode(MailGuarded([&]() -> long { return static_cast<long>(work(MailSessions().Find(number))); }));
}

// A window handle as hosts pass it (32 bits) made whole again.
inline HWND WindowOfHandle(DWORD handle) { return static_cast<HWND>(LongToHandle(static_cast<LONG>(handle))); }
