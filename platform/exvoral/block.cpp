// Block layout, all little-endian:
//   0  "EXVB"   4  version (16-bit)   6  flags (16-bit)   8  payload size (32-bit)
//   12 CRC-32 of bytes 0-11 and the payload   16 payload
// Payload: generated-name counter (32-bit); named values: count (32-bit), each type (16),
// category (16), name (16-bit length + bytes), callback name (16-bit length + bytes);
// expressions in ordinal order: count (32-bit), each generated flag (8), type (8),
// name (32-bit length + bytes), text (32-bit length + bytes).
#include "block.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "lexer.h"

namespace exv {

namespace {

constexpr char kSignature[4] = {'E', 'X', 'V', 'B'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeader = 16;

// Inverting on entry and on exit lets calls be chained: passing the result for the first bytes as
// c for the next gives the same sum as one run over both. The table is built once, on the first
// call.
uint32_t crc32(uint32_t c, const uint8_t* p, size_t n) {
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // One step per bit of the index. For 128, seven shifts bring c down to 1 and the
            // eighth step turns it into 0xEDB88320, which is the table's entry 128.
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    c ^= 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The check covers every byte but its own: the header's first 12 bytes and the payload.
uint32_t blockCrc(const uint8_t* header, const uint8_t* payload, size_t n) { return crc32(crc32(0, header, 12), payload, n); }

// Appends low byte first whatever the machine's own byte order: u32(0x01020304) gives 04 03 02 01.
struct Writer {
    std::vector<uint8_t> b;
    void u8(uint8_t v) { b.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    // The length field holds 16 bits, so a text must not exceed 65535 bytes, or the length would
    // no longer match the bytes that follow it.
    void text16(const std::string& s) {
        u16(static_cast<uint16_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    }
    void text32(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    }
};

// Reads within bounds; any read past the end fails the whole block.
struct Reader {
    const uint8_t* p;
    size_t left;
    bool ok = true;
    // A failure sticks: later reads return 0 or an empty string and leave p where it is. Callers
    // can therefore read several fields and test ok once. Comparing n with left avoids forming a
    // pointer past the end.
    bool need(size_t n) {
        if (!ok || n > left) ok = false;
        return ok;
    }
    uint32_t u8() {
        if (!need(1)) return 0;
        --left;
        return *p++;
    }
    uint32_t u16() {
        // The low byte is read in a statement of its own because C++ does not fix the order in
        // which the two sides of | are evaluated. The same holds for u32.
        const uint32_t lo = u8();
        return lo | (u8() << 8);
    }
    uint32_t u32() {
        const uint32_t lo = u16();
        return lo | (u16() << 16);
    }
    // The length is checked before the string is made, so a length larger than the block allocates
    // nothing.
    std::string bytes(size_t n) {
        if (!need(n)) return {};
        std::string s(reinterpret_cast<const char*>(p), n);
        p += n;
        left -= n;
        return s;
    }
};

}  // namespace

// The payload is built first, since the header needs its size and its checksum.
std::vector<uint8_t> writeBlock(const Context& ctx, uint16_t flags) {
    Writer payload;
    payload.u32(ctx.generatedCounter());
    std::vector<const Item*> values = ctx.values();
    // Sorted so that the same values give the same bytes, whatever order the context lists them
    // in.
    std::sort(values.begin(), values.end(), [](const Item* a, const Item* b) { return a->name < b->name; });
    payload.u32(static_cast<uint32_t>(values.size()));
    for (const Item* v : values) {
        payload.u16(static_cast<uint16_t>(v->type));
        payload.u16(static_cast<uint16_t>(v->category));
        payload.text16(v->name);
        // Cut to what the 16-bit length of text16 can express.
        payload.text16(v->callbackName.substr(0, 0xFFFF));
    }
    payload.u32(static_cast<uint32_t>(ctx.count()));
    // Expressions are not sorted: their position in the block is their ordinal.
    for (size_t i = 0; i < ctx.count(); ++i) {
        const Expression* e = ctx.at(i);
        payload.u8(e->generated ? 1 : 0);
        payload.u8(static_cast<uint8_t>(e->type));
        payload.text32(e->name);
        payload.text32(e->text);
    }
    Writer block;
    block.b.insert(block.b.end(), kSignature, kSignature + 4);
    block.u16(kVersion);
    block.u16(flags);
    block.u32(static_cast<uint32_t>(payload.b.size()));
    // This must be the fifth field written: at this point the block holds exactly the 12 header
    // bytes that blockCrc reads.
    block.u32(blockCrc(block.b.data(), payload.b.data(), payload.b.size()));
    block.b.insert(block.b.end(), payload.b.begin(), payload.b.end());
    return block.b;
}

bool readBlock(const uint8_t* data, size_t size, StoredContents& out) {
    // The size is tested before memcmp and before the header is read, so both stay inside the
    // data.
    if (!data || size < kHeader || std::memcmp(data, kSignature, 4) != 0) return false;
    Reader head{data + 4, kHeader - 4};
    const uint32_t version = head.u16();
    head.u16();  // flags
    const uint32_t payloadSize = head.u32();
    const uint32_t crc = head.u32();
    // The order matters: the payload size has to match the bytes really there before blockCrc
    // walks over them. Missing bytes and extra bytes at the end both fail here.
    if (version != kVersion || payloadSize != size - kHeader || blockCrc(data, data + kHeader, payloadSize) != crc)
        return false;

    Reader r{data + kHeader, payloadSize};
    // Cleared only once the header has passed. A failure further down can leave some entries in
    // out, so the caller may use it only when the result is true.
    out = StoredContents{};
    out.generatedCounter = r.u32();
    std::unordered_set<std::string> names;
    // Counts are checked against the bytes left before anything is reserved for them.
    const uint32_t values = r.u32();
    // The smallest value takes 8 bytes: type, category and two empty texts of 2 each. With 24
    // bytes left, a count above 3 is refused.
    if (!r.ok || values > r.left / 8) return false;
    for (uint32_t i = 0; i < values && r.ok; ++i) {
        StoredValue v;
        const uint32_t type = r.u16();
        v.category = static_cast<int>(r.u16());
        v.name = r.bytes(r.u16());
        v.callbackName = r.bytes(r.u16());
        // Names are compared in the form foldName gives, so two spellings that fold to the same
        // text count as a duplicate and fail the block.
        if (!r.ok || type > GEE_TYPE_STRING || !isStoredName(v.name) || !names.insert(foldName(v.name)).second)
            return false;
        v.type = static_cast<Type>(type);
        out.values.push_back(std::move(v));
    }
    // Values and expressions are checked for duplicates separately. They may share a name, since a
    // formula writes a value as a bare name and calls an expression with parentheses.
    names.clear();
    const uint32_t expressions = r.u32();
    // The smallest expression takes 10 bytes: two single bytes and two 32-bit lengths.
    if (!r.ok || expressions > r.left / 10) return false;
    for (uint32_t i = 0; i < expressions && r.ok; ++i) {
        Context::Stored e;
        e.generated = r.u8() != 0;
        const uint32_t type = r.u8();
        e.name = r.bytes(r.u32());
        e.text = r.bytes(r.u32());
        if (!r.ok || type > GEE_TYPE_STRING || e.name.empty() || !names.insert(foldName(e.name)).second) return false;
        // Generated names need not pass isStoredName, but like the others they must be unique and
        // not empty.
        if (!e.generated && !isStoredName(e.name)) return false;
        e.type = static_cast<Type>(type);
        out.expressions.push_back(std::move(e));
    }
    // Bytes left over after the last expression fail the block as well.
    return r.ok && r.left == 0;
}

}  // namespace exv
