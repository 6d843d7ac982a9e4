// The value objects that carry one input value of a report run between the report
// object and the code that fills it: a date/time (type 1), a number (3) or a text (4),
// behind one small interface, each storing itself in and loading itself from an archive.
#pragma once
#include <cstdint>

#include "classlib.h"

class CGValue : public CObject {
public:
    explicit CGValue(uint32_t type) : m_type(type) {}
    virtual int GetLength() = 0;
    // The 13-byte cell, or null for a text.
    virtual unsigned char* GetValue() = 0;
    // The text, or the 12 bytes after the cell's length byte.
    virtual void* GetData() = 0;
    // Numbers and dates ignore it.
    virtual void SetText(int ignored, const char* text) = 0;

    // 16 bits significant.
    uint32_t m_type;
};

class CGStringValue : public CGValue {
public:
    CGStringValue() : CGValue(4) {}
};

class CGUString : public CGStringValue {
    DECLARE_SERIAL(CGUString)
public:
    explicit CGUString(const char* text = "") : m_text(text) {}
    int GetLength() override { return m_text.GetLength(); }
    unsigned char* GetValue() override { return nullptr; }
    void* GetData() override { return const_cast<char*>(static_cast<const char*>(m_text)); }
    void SetText(int, const char* text) override { m_text = text; }
    virtual char* GetBufferSetLength(int length) { return m_text.GetBufferSetLength(length); }
    void Serialize(CArchive& archive) override;

    CString m_text;
};

class CGNumber : public CGValue {
    DECLARE_SERIAL(CGNumber)
public:
    CGNumber();
    int GetLength() override { return 12; }
    unsigned char* GetValue() override { return m_cell; }
    void* GetData() override { return m_cell + 1; }
    void SetText(int, const char*) override {}
    void Serialize(CArchive& archive) override;
    unsigned char* CopyTo(unsigned char* buffer) const;

    unsigned char m_cell[13];
};

class CGDateTime : public CGValue {
    DECLARE_SERIAL(CGDateTime)
public:
    CGDateTime();
    int GetLength() override { return 12; }
    unsigned char* GetValue() override { return m_cell; }
    void* GetData() override { return m_cell + 1; }
    void SetText(int, const char*) override {}
    void Serialize(CArchive& archive) override;
    unsigned char* CopyTo(unsigned char* buffer) const;

    unsigned char m_cell[13];
    // Set to 10 when the value is made; nothing reads it.
    uint16_t m_extra;
};
