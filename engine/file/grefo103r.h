// The report reader: its state during one load, the record frame, and the handlers
// that apply each record type to the model.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exvoral.h"
#include "grefo103.h"
#include "greproto.h"

struct GreEngineContext;

// The state of one load.
struct GreReportReader {
    GreStream stream = GRE_NO_STREAM;
    char fileName[MAX_PATH] = {};
    GreFileOps ops = {};
    // The current record, frame included.
    uint8_t* buffer = nullptr;
    uint32_t capacity = 0;
    uint32_t length = 0;
    uint16_t type = 0;
    int64_t remaining = 0;        // bytes of the stream not read yet
    bool deviceModeCurrent = false;  // header flag: the printer record's device mode is current
    bool fontScaled = false;         // header flag: field font heights are in the current scale
    bool modelStarted = false;       // a list or band record was applied
    // The places that the band records fill.
    uint32_t group = 0;
    uint32_t block = 0;
    uint32_t line = 0;
    uint32_t lastField = 0;
    // The staging copy of the tab settings table (tools allocator).
    void* tabs = nullptr;
    uint32_t tabsSize = 0;
    // The modified mark that the load leaves (what a printer fallback left).
    int modifiedAfter = 0;
    // Formulas that show no value, told once when the load ends (greformulafaults.cpp).
    std::vector<std::string> formulaFaults;
    // Margins stored off the page, as stored: the report takes them brought onto the
    // page, told once when the load ends.
    bool marginsMended = false;
    GreMargins marginsStored = {};
};

// Formulas that show no value after a load: the error procedure of the stored formulas
// notes those whose text no longer compiles; after the records, those that name an input,
// a variable, a total or a crosstab that the report does not have (its record was left
// out) are noted too; then one message names all of them.
// While it lives, the error procedure GreNoteFormulaFault notes into the reader.
class GreFormulaFaultNotes {
public:
    explicit GreFormulaFaultNotes(GreReportReader* reader);
    ~GreFormulaFaultNotes();
    GreFormulaFaultNotes(const GreFormulaFaultNotes&) = delete;
    GreFormulaFaultNotes& operator=(const GreFormulaFaultNotes&) = delete;

private:
    GreReportReader* outer_;
};
BOOL WINAPI GreNoteFormulaFault(const GEEERROR* error, LPCSTR text);
void GreNoteMissingItems(GreEngineContext* ctx, GreReportReader* reader);
void GreTellFormulaFaults(GreEngineContext* ctx, const GreReportReader* reader);
// After a load whose stored margins put the report off its page: says which margins
// were brought onto it, and leaves the report changed so that closing asks to save.
void GreTellMarginsMended(GreEngineContext* ctx, const GreReportReader* reader);

// Reads the next record into the reader's buffer: 1 when one is there, 0 at a clean
// end of the stream, -1 for a record cut short or out of bounds (or no memory). With
// first, only a 36-byte record of type 1 to 14 is taken.
int GreReadFileRecord(GreReportReader* reader, bool first);
// Frees the reader's record buffer and staging table.
void GreFreeReader(GreReportReader* reader);

// A handler's answer: applied; a record that does not hold what its type needs (the
// reader shows the not-a-report message); failed after a message of its own.
enum GreReadResult : int { GRE_READ_DAMAGED = 0, GRE_READ_OK = 1, GRE_READ_FAILED = -1 };

using GreRecordHandler = int (*)(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);

// Report-level records.
int GreReadHeader(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadPageSetup(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadDescription(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadFileDescription(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadTabs(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadPrinter(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadPrinterOld(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadUserData(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadFormulas(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadDatePicture(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
// The named lists.
int GreReadInput(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadInputsOld(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadVariables(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadTotals(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadCrosstab(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
// The block table.
int GreReadGroup(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadBlock(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadLine(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadLineOld(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadField(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadFieldOld(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadBox(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadPicture(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);
int GreReadGraph(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& record);

// The reader table of format 103: 25 slots in the order of the format's readers.
constexpr int GRE_READER_SLOTS = 25;
struct GreReaderTable {
    GreRecordHandler slots[GRE_READER_SLOTS];
};
int GreSetFileReaders103(GreReaderTable* table);
// The slot of a record type, -1 for a type that has no reader.
int GreReaderSlotOf(uint16_t type);

// Line records: a line after the reader's current one in its block, from what every
// form of the record carries; it becomes the reader's current line. Its handle, 0
// when the record cannot give one.
uint32_t GreReaderAddLine(GreEngineContext* ctx, GreReportReader* reader, GreLineCreateRecord create,
                          const GreBorders& borders, int32_t minimumHeight, uint32_t condition);

// Field records: the creation of one field in the reader's current line from the
// values that every form of the record carries, and what is applied afterwards.
struct GreFieldValues {
    uint32_t left = 0;
    uint32_t width = 0;
    uint16_t adjust = 0;
    uint32_t objectFormula = 0;
    uint32_t dataFormula = 0;
    uint16_t suppressRepeating = 0;
    int32_t dropDown = 0;
    uint16_t wrap = 0;
    uint32_t borders[4] = {};
    uint16_t tabIndex = 0;
    uint32_t colours[3] = {};
    bool hasColours = false;
    uint32_t creationFlags = 0;  // GRE_FIELD_CREATE_...
    uint32_t suppressBreak = 3;  // bit 0 group break, bit 1 page break
    bool pictureAsStored = false;  // a date picture is taken as it stands
    char picture[GRE_FIELD_PICTURE_SIZE + 1] = {};  // as stored: up to 64 characters
    LOGFONTA font = {};
};
// The older font description of field records (the 16-bit form of a logical font)
// at an offset, as a logical font.
void GreReadOldFont(GreRecordIn& record, uint32_t at, LOGFONTA* font);
int GreReaderAddField(GreEngineContext* ctx, GreReportReader* reader, GreFieldValues& values);

// An expression of a record: none for the none-value, else the expression that the
// ordinal names; an ordinal that names none marks the record damaged.
uint32_t GreRecordExpression(GreEngineContext* ctx, GreRecordIn& record, uint16_t value, bool plusOne);

// The not-a-report message with the reader's file name.
void GreNotReportMessage(GreEngineContext* ctx, const GreReportReader* reader);

// The printer that a report file names, or the default printer, or the display: 1.
int GreFallbackToDefaultPrinter(GreEngineContext* ctx, const char* device, const char* driver, const char* port,
                                const DEVMODEA* mode);

// A version-1 chart settings record brought into the version-2 form of a fresh
// record; the caller provides both 3055-byte records.
void GreConvertChartSettings(const uint8_t* v1, uint8_t* v2);
