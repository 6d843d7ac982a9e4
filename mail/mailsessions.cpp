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
    if (m_counter == 0xFFFF) throw CGMapiException(kMailTooManySessions);
    ++m_counter;
    if (number) *number = m_counter;
    CGMapi* session = new CGMapi;
    m_map.SetAt(m_counter, session);
    return session;
}

CGMapi* MailSessionMap::Lookup(DWORD number) const {
    CObject* session = nullptr;
    return m_map.Lookup(static_cast<uint16_t>(number & 0xFFFF), session) ? static_cast<CGMapi*>(session) : nullptr;
}

void MailSessionMap::CloseAll() {
    for (const auto& [number, session] : m_map) delete session;
    m_map.RemoveAll();
}
