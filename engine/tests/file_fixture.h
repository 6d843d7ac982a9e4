// Helpers of the report file and clipboard tests: a temporary folder, picture files,
// report streams taken apart record by record, and a report with an object of every
// kind made through the engine messages.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ferrity.h"
#include "item_fixture.h"

using Bytes = std::vector<uint8_t>;

// A folder of its own under the temporary folder, emptied and removed with the object.
struct TempFolder {
    explicit TempFolder(const char* name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string file(const char* name) const { return path + "\\" + name; }
    std::string path;
};

// A folder that exists and that no program may write into, whoever runs the test: the
// root of the system's sysfs (Z:\sys), which refuses new files even to root. Nothing is
// made, changed or left behind, so a test that dies leaves nothing to clear up.
// `made` is false where the machine has no such folder.
struct UnwritableFolder {
    UnwritableFolder();
    std::string path;
    bool made = false;
};

// A 24-bit bitmap file of the given size, its pixels from the seed.
Bytes BitmapFile(int32_t width, int32_t height, uint8_t seed = 0x40);
void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);
bool Exists(const std::string& path);
// A moveable global block holding the bytes, and the bytes of a block.
HGLOBAL Global(const Bytes& bytes);
Bytes BytesOf(HGLOBAL block);

uint16_t Get16(const Bytes& b, size_t at);
uint32_t Get32(const Bytes& b, size_t at);
void Put16(Bytes& b, size_t at, uint16_t value);
void Put32(Bytes& b, size_t at, uint32_t value);
std::string TextAt(const Bytes& b, size_t at);

// One record of a report stream, frame included.
struct Record {
    uint16_t type = 0;
    Bytes bytes;
};
// The records of a well-formed stream (a malformed one fails the test).
std::vector<Record> Records(const Bytes& stream);
Bytes Join(const std::vector<Record>& records);
// A record of a type with its frame, from its payload.
Record MakeRecord(uint16_t type, const Bytes& payload);
// The types of the records, in order.
std::vector<uint16_t> TypesOf(const std::vector<Record>& records);

// The report saved into a new memory block (empty when the save failed).
Bytes SaveToMemory(const EngineWindow& engine, WPARAM mode = 1);
// A stream loaded into an engine window through a memory block; the load's answer.
LRESULT LoadFromMemory(const EngineWindow& engine, const Bytes& stream);

// A report with inputs, every group, lines and fields of every setting, boxes,
// pictures (embedded, linked, from a file), a crosstab and two graphs, and the
// report-level values set away from their defaults.
struct FullReport : SampleReport {
    explicit FullReport(const TempFolder& folder);
    std::string imageFile;
    uint32_t total = 0;       // the named formula "Total"
    uint32_t sales = 0;       // the crosstab
    uint32_t logo = 0;        // an object variable
    uint32_t nameField = 0;   // a field of the detail line
    uint32_t amountField = 0;
    uint32_t firstLine = 0, secondLine = 0;
    uint32_t embedded = 0, linked = 0, fromFile = 0;  // pictures of the detail block
    uint32_t boxA = 0, boxB = 0;
    uint32_t ownGraph = 0, salesGraph = 0;
    GoomObject object = 0;
};
