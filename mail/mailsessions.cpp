#include "mailsessions.h"

namespace {

// Made when the library is loaded, not at its first use: a first use guarded for
// threads would take a thread-local slot of the runtime that no unload gives back.
MailSessionMap g_sessions;

}  // namespace

MailSessionMap& MailSessions() { return g_sessions; }

MailSessionMap::~MailSessionMap() {
    CGMapi::AbandonMapi();
    for (const auto& [number, session] : m_map) delete session;
    m_map.RemoveAll();
}

WORD MailSessionMap::NextNumber() {
    if (m_map.GetCount() >= 0xFFFF) throw CGMapiException(kMailTooManySessions);
    CObject* inUse = nullptr;
    do m_counter = static_cast<uint16_t>(m_counter == 0xFFFF ? 1 : m_counter + 1);
    while (m_map.Lookup(m_counter, inUse));
    return m_counter;
}

CGMapi* MailSessionMap::Open(WORD number) {
    CGMapi* session = new CGMapi;  // a binding that fails keeps nothing
    m_map.SetAt(number, session);
    m_given.set(number);
    return session;
}

void MailSessionMap::Remove(DWORD number) {
    const auto key = static_cast<uint16_t>(number & 0xFFFF);
    CObject* session = nullptr;
    if (!m_map.Lookup(key, session)) return;
    m_map.RemoveKey(key);
    delete session;
}

CGMapi& MailSessionMap::Find(DWORD number) const {
    const auto key = static_cast<uint16_t>(number & 0xFFFF);
    CObject* session = nullptr;
    if (m_map.Lookup(key, session)) return *static_cast<CGMapi*>(session);
    throw CGMapiException(m_given.test(key) ? kMailInvalidSession : kMailUnknown);
}

void MailSessionMap::CloseAll() {
    for (const auto& [number, session] : m_map) delete session;
    m_map.RemoveAll();
    CGMapi::ReleaseMapi();
}
