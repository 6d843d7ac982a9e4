#include "cgvalue.h"

#include <cstring>

#include "diclave.h"
#include "wendrix.h"

// The class records carry the objects' sizes as the 32-bit library lays them out
// (table pointer, type word, then the value), the same on both widths.
#define CG_VALUE_CLASS(className, size)                                                                         \
    CObject* className::CreateObject() { return new className; }                                               \
    const CRuntimeClass className::class##className = {#className, size, 0, className::CreateObject,            \
                                                       RUNTIME_CLASS(CObject)};                                \
    const CRuntimeClass* className::GetRuntimeClass() const { return RUNTIME_CLASS(className); }              \
    static const CRuntimeClassRegistration classRegistration##className(RUNTIME_CLASS(className));

CG_VALUE_CLASS(CGUString, 20)
CG_VALUE_CLASS(CGNumber, 21)
CG_VALUE_CLASS(CGDateTime, 23)

void CGUString::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive << static_cast<uint16_t>(m_type);
        archive << m_text;
    } else {
        uint16_t type = 0;
        archive >> type;
        m_type = type;
        archive >> m_text;
    }
}

CGNumber::CGNumber() : CGValue(3) {
    std::memset(m_cell, 0, sizeof m_cell);
    ToolsNumSetZero(m_cell, 0);
}

unsigned char* CGNumber::CopyTo(unsigned char* buffer) const {
    std::memcpy(buffer, m_cell, sizeof m_cell);
    return buffer;
}

namespace {
void serializeCell(CArchive& archive, uint32_t& type, unsigned char* cell) {
    if (archive.IsStoring()) {
        archive << static_cast<uint16_t>(type);
        archive.Write(cell, 13);
    } else {
        uint16_t stored = 0;
        archive >> stored;
        type = stored;
        archive.ReadExactly(cell, 13);
    }
}
}  // namespace

void CGNumber::Serialize(CArchive& archive) { serializeCell(archive, m_type, m_cell); }

CGDateTime::CGDateTime() : CGValue(1) {
    std::memset(m_cell, 0, sizeof m_cell);
    // The conversion writes at most 12 bytes: after the length byte they stay inside the
    // cell. The length byte 0 makes a new value null.
    const DateTimeRecord zero = {};
    datdti(m_cell + 1, &zero);
    m_cell[0] = 0;
    m_extra = 10;
}

unsigned char* CGDateTime::CopyTo(unsigned char* buffer) const {
    std::memcpy(buffer, m_cell, sizeof m_cell);
    return buffer;
}

void CGDateTime::Serialize(CArchive& archive) {
    serializeCell(archive, m_type, m_cell);
    if (archive.IsStoring())
        archive << m_extra;
    else
        archive >> m_extra;
}
