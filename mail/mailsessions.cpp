#include "mailsessions.h"

MailSessionMap& MailSessions() {
    static MailSessionMap sessions;
    return sessions;
}

MailSessionMap::~MailSessionMap() {
    CGMapi::AbandonMapi();
    for (const auto& [number, session] : m_map) delete session;
    m_map.RemoveAll();
}

CGMapi* MailSessionMap::NewSession(WORD* number) {
    if (m_map.GetCount() >= 0xFFFF) throw CGMapiException(kMailTooManySessions);
    CObject* inUse = nullptr;
    do m_counter = static_cast<uint16_t>(m_counter == 0xFFFF ? 1 : m_counter + 1);
    while (m_map.Lookup(m_counter, inUse));
    const uint16_t made = m_counter;
    if (number) *number = made;
    CGMapi* session = new CGMapi;  // a binding that fails keeps nothing: the number stays free
    m_map.SetAt(made, session);
    return session;
}

bool MailSessionMap::Remove(DWORD number) {
    const auto key = static_cast<uint16_t>(number & 0xFFFF);
    CObject* session = nullptr;
    if (!m_map.Lookup(key, session)) return false;
    m_map.RemoveKey(key);
    delete session;
    return true;
}

CGMapi* MailSessionMap::Lookup(DWORD number) const {
    CObject* session = nullptr;
    return m_map.Lookup(static_cast<uint16_t>(number & 0xFFFF), session) ? static_cast<CGMapi*>(session) : nullptr;
}

void MailSessionMap::CloseAll() {
    for (const auto& [number, session] : m_map) delete session;
    m_map.RemoveAll();
}
