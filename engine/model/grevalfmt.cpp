// Numbers and dates formatted by pictures through the tools library's requests, and
// the current date and time as date cells.
#include <cstring>

#include "diclave.h"
#include "exvoral.h"
#include "grectx.h"
#include "grevalue.h"
#include "wendrix.h"

namespace {

// Requests prepared once per thread and kept: the tools library keeps a picture's
// compiled form in the request while the picture stays the same, so a field's picture
// is compiled once for the whole run rather than once per row. The request is chosen
// by the picture's address, so that the fields of a line do not take turns in one.
constexpr int kKeptRequests = 8;
struct KeptRequests {
    bool ready[kKeptRequests];
    ToolsPictureRequest requests[kKeptRequests];
};
thread_local KeptRequests t_kept;

ToolsPictureRequest& requestFor(const void* picture) {
    const uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(picture)) * 0x9E3779B97F4A7C15ull;
    const int slot = static_cast<int>(mixed >> 61);
    ToolsPictureRequest& r = t_kept.requests[slot];
    if (!t_kept.ready[slot]) {
        ToolsPictureInit(&r);
        t_kept.ready[slot] = true;
    }
    // What the last use set goes; the separators and the compiled pictures stay.
    r.kind = 0;
    r.valueMode = TOOLS_VALUE_CELL;
    r.text = nullptr;
    std::memset(r.number, 0, sizeof r.number);
    r.real = 0.0;
    r.date = DateTimeRecord{};
    r.picture1 = r.picture2 = nullptr;
    r.output = nullptr;
    r.outputSize = 0;
    r.flags = 0;
    r.dateForm = 0;
    r.timeForm = 0;
    return r;
}

bool empty(const char* text) { return !text || !*text; }

bool isKeyword(const char* picture, char letter) { return picture[0] == letter && picture[1] == '\0'; }

// The start of every formatting call: an output to write into and a cell to read.
// A cell's length byte is at most 12.
bool prepareOutput(const unsigned char* cell, char* output, int32_t outputSize) {
    if (!output || outputSize <= 0) return false;
    output[0] = '\0';
    return cell && cell[0] <= 12;
}

void toDateRecord(const unsigned char* cell, DateTimeRecord& record) { datitd(cell + 1, cell[0], &record); }

}  // namespace

int GreFormatText(const unsigned char* number, const char* picture, char* output, int32_t outputSize) {
    if (!prepareOutput(number, output, outputSize)) return 0;
    ToolsPictureRequest& r = requestFor(picture);
    r.kind = empty(picture) ? TOOLS_PIC_NUMBER : TOOLS_PIC_NUMBER_PICTURE;
    r.picture1 = empty(picture) ? nullptr : picture;
    std::memcpy(r.number, number, sizeof r.number);
    r.flags = TOOLS_PICF_NULL_EMPTY;
    r.output = output;
    r.outputSize = outputSize;
    return ToolsPictureFormatNumber(&r) ? 1 : 0;
}

int GreNumberDecimals(const unsigned char* number) {
    char text[GRE_FORMATTED_SIZE] = {};
    if (!number || !GreFormatText(number, "", text, sizeof text)) return 0;
    const size_t length = std::strlen(text);
    size_t digits = 0;
    while (digits < length && text[length - 1 - digits] >= '0' && text[length - 1 - digits] <= '9') ++digits;
    // Digits alone, or after a sign only, are a whole number.
    if (digits == length || length - 1 - digits == 0 || std::strpbrk(text, "Ee")) return 0;
    return static_cast<int>(digits < GRE_MOST_DECIMALS ? digits : GRE_MOST_DECIMALS);
}

void GreDecimalsPicture(int decimals, char* picture, int32_t size) {
    if (!picture || size < 2) return;
    if (decimals > GRE_MOST_DECIMALS) decimals = GRE_MOST_DECIMALS;
    if (decimals > size - 3) decimals = size - 3;
    int32_t at = 0;
    picture[at++] = '0';
    if (decimals > 0) {
        picture[at++] = '.';
        for (int i = 0; i < decimals; ++i) picture[at++] = '0';
    }
    picture[at] = '\0';
}

bool GrePictureHolds(int dataType, const char* picture) {
    if (empty(picture)) return true;
    if (dataType == GEE_TYPE_NUMBER) {
        ToolsPictureRequest request = {};
        request.picture1 = picture;
        return ToolsIsNumberPicture(&request) != 0;
    }
    if (dataType == GEE_TYPE_DATETIME) return ToolsIsDatePicture(picture) != 0;
    return true;
}

int GreFormatDateValue(const GreEngineContext* ctx, const unsigned char* date, const char* picture, char* output,
                       int32_t outputSize) {
    if (!prepareOutput(date, output, outputSize)) return 0;
    if (date[0] == 0) return 1;  // a null date shows as nothing
    const ToolsIntlSettings* intl = ToolsLoadIntlSettings();
    if (empty(picture)) {
        if (!ctx || !ctx->defaultDatePicture[0]) return GreFormatDateDefault(ctx, date, output, outputSize);
        picture = ctx->defaultDatePicture;
    }
    ToolsPictureRequest& r = requestFor(picture);
    if (isKeyword(picture, 'L') || isKeyword(picture, 'S')) {
        r.kind = TOOLS_PIC_DATE;
    } else {
        r.kind = TOOLS_PIC_DATETIME;
        if (isKeyword(picture, 'T')) r.timeForm = static_cast<int16_t>(intl->timeForm);
    }
    r.picture1 = r.picture2 = picture;
    r.flags = TOOLS_PICF_WHOLE;
    r.output = output;
    r.outputSize = outputSize;
    toDateRecord(date, r.date);
    return ToolsPictureFormatDate(&r) ? 1 : 0;
}

int GreFormatDateDefault(const GreEngineContext* ctx, const unsigned char* date, char* output, int32_t outputSize) {
    if (!prepareOutput(date, output, outputSize)) return 0;
    if (date[0] == 0) return 1;
    const ToolsIntlSettings* intl = ToolsLoadIntlSettings();
    // With the option the system's pictures hold; without it the date part follows the
    // system's numeric order.
    const bool option = ctx ? ctx->defaultDateFormat != 0 : intl->dateForm == 0;
    ToolsPictureRequest& r = requestFor(intl->shortDate);
    r.kind = TOOLS_PIC_DATETIME;
    r.picture1 = intl->shortDate;
    r.picture2 = intl->timePicture;
    r.dateForm = option ? 0 : static_cast<int16_t>(intl->dateForm);
    r.flags = option ? TOOLS_PICF_PICTURES : 0;
    r.output = output;
    r.outputSize = outputSize;
    toDateRecord(date, r.date);
    return ToolsPictureFormatDate(&r) ? 1 : 0;
}

int GreDefaultDatePicture(char* buffer, int32_t size) {
    if (!buffer || size <= 0) return 0;
    const ToolsIntlSettings* intl = ToolsLoadIntlSettings();
    if (intl->dateForm == 2 || intl->dateForm == 3) {
        buffer[0] = '\0';
        return 1;
    }
    return ToolsDefaultDatePicture(buffer, size) ? 1 : 0;
}

// The record is built from the clock directly: a text round trip through the date
// parser would make the value depend on the parser's reading of years and times.
int GreDateCellFromClock(const SYSTEMTIME& clock, bool timeOfDay, unsigned char* cell) {
    if (!cell) return 0;
    DateTimeRecord r{};
    if (timeOfDay) {
        r = DateTimeRecord{12, 30, 1899, clock.wHour, clock.wMinute, clock.wSecond, 0};
    } else {
        r = DateTimeRecord{clock.wMonth, clock.wDay, clock.wYear, 0, 0, 0, 0};
    }
    cell[0] = static_cast<unsigned char>(datdti(cell + 1, &r));
    return cell[0] != 0 ? 1 : 0;
}

int GreCurrentDate(unsigned char* cell) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return GreDateCellFromClock(now, false, cell);
}

int GreCurrentTime(unsigned char* cell) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return GreDateCellFromClock(now, true, cell);
}
