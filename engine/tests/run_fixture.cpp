/*
 * Feeds an engine window rows held in memory and reads back what formulas give during a run. The
 * fetch callbacks are plain functions that identify their caller by window handle, so one static
 * map leads from the handle to the attached Host. The positioner moves that host's cursor, and the
 * getters hand out one cell of the row under it, spoiled when a fault is set for that cell. Set
 * buffers before attach, which picks the getter by it. The sales report creates its inputs in the
 * order of a row's columns.
 */
#include "run_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "wendrix.h"

namespace {

std::map<HWND, Host*>& hosts() {
    static std::map<HWND, Host*> all;
    return all;
}

Host* hostOf(HWND window) {
    auto it = hosts().find(window);
    return it == hosts().end() ? nullptr : it->second;
}

BOOL CALLBACK hostRecord(HWND engine, uint32_t, uint32_t mode) {
    Host* host = hostOf(engine);
    // A window without an attached Host gets FALSE, which also covers a report that outlives its
    // Host, since the destructor takes the entry out of the map.
    if (!host) return FALSE;
    if (mode == GRE_FETCH_FIRST) {
        ++host->firstCalls;
        host->cursor = 0;
    } else {
        ++host->nextCalls;
        ++host->cursor;
    }
    // With two rows the cursor goes 0, 1, 2, so the third call answers FALSE; an empty table does
    // so on the first.
    return host->cursor < host->rows.size();
}

BOOL value(Host* host, GreValueCell* cell, uint32_t index) {
    // The engine counts inputs from 1. An index of 0 wraps to a huge column, which the bounds test
    // below refuses.
    const size_t column = index - 1;
    if (host->cursor >= host->rows.size() || column >= host->rows[host->cursor].size()) return FALSE;
    const Value& v = host->rows[host->cursor][column];
    const bool faulty = host->cursor == host->faultRow && column == host->faultColumn;
    if (faulty && host->fault == HostFault::Fail) return FALSE;
    if (faulty && host->fault == HostFault::NoType) {
        *cell = NumberCell("12");
        cell->type = GRE_TYPE_NONE;
        return TRUE;
    }
    if (cell->type == GRE_TYPE_STRING) {
        char* buffer = nullptr;
        // The cell holds the pointer as raw bytes, so it is copied out instead of being read
        // through a cast that could break alignment rules.
        std::memcpy(&buffer, cell->value, sizeof buffer);
        if (faulty && host->fault == HostFault::WrongType) {
            cell->type = GRE_TYPE_NUMBER;
            *cell = NumberCell("12");
            return TRUE;
        }
        if (host->buffers) {
            host->bufferRoom.push_back(ToolsMemSize(buffer));
            host->bufferSeen.push_back(buffer);
            if (faulty && host->fault == HostFault::Unterminated) {
                // Fills the block to its full size, so that no terminator is left anywhere in it.
                std::memset(buffer, 'x', ToolsMemSize(buffer));
                return TRUE;
            }
            if (!v) {
                // No value is told by a null pointer in the cell, which keeps it apart from an
                // empty string in the buffer.
                char* none = nullptr;
                std::memcpy(cell->value, &none, sizeof none);
            } else {
                std::strcpy(buffer, v->c_str());
            }
            return TRUE;
        }
        char* text = nullptr;
        if (v) {
            // The extra byte is for the terminator: "East" takes 5 bytes.
            text = static_cast<char*>(ToolsMemAlloc(static_cast<uint32_t>(v->size() + 1)));
            std::memcpy(text, v->c_str(), v->size() + 1);
            if (faulty && host->fault == HostFault::Unterminated) std::memset(text, 'x', ToolsMemSize(text));
        }
        std::memcpy(cell->value, &text, sizeof text);
        return TRUE;
    }
    if (cell->type == GRE_TYPE_OBJECT) {
        const uint32_t n = v ? static_cast<uint32_t>(std::stoul(*v)) : 0;
        std::memcpy(cell->value, &n, sizeof n);
        return TRUE;
    }
    // NumberCell marks its result as a number, so the requested type is kept here and put back
    // afterwards; a date would otherwise return as a number.
    const uint16_t type = cell->type;
    if (faulty && host->fault == HostFault::WrongType) {
        const char* text = "oops";
        cell->type = GRE_TYPE_STRING;
        std::memset(cell->value, 0, sizeof cell->value);
        std::memcpy(cell->value, &text, sizeof text);
        return TRUE;
    }
    *cell = NumberCell(v ? v->c_str() : nullptr);
    cell->type = type;
    if (faulty && host->fault == HostFault::LongCell) cell->value[0] = 13;
    if (faulty && host->fault == HostFault::BigDigit) {
        *cell = NumberCell("45");  // a positive number: its digits are plain base-100 digits
        cell->type = type;
        // Base-100 digits run from 0 to 99, so 100 is the smallest value that is out of range.
        cell->value[2] = 100;
    }
    return TRUE;
}

BOOL CALLBACK hostValue3(HWND engine, uint32_t, uint32_t, GreValueCell* cell, uint32_t index, uint32_t) {
    Host* host = hostOf(engine);
    return host ? value(host, cell, index) : FALSE;
}

BOOL CALLBACK hostValue4(HWND engine, uint32_t, uint32_t, GreValueCell* cell, uint32_t index, uint32_t, uintptr_t) {
    Host* host = hostOf(engine);
    return host ? value(host, cell, index) : FALSE;
}

}  // namespace

GreValueCell NumberCell(const char* text) {
    GreValueCell cell = {};
    cell.type = GRE_TYPE_NUMBER;
    // Null text skips the conversion and leaves the value bytes zero, which is how the host
    // reports a number or date without a value.
    if (text) {
        EXPECT_TRUE(ToolsNumFromText(cell.value, text)) << text;
    }
    return cell;
}

void Host::attach(const Report& r) {
    window = r.engine.hwnd();
    // The map keeps a raw pointer, so the Host must not move while attached. Attaching another
    // Host to the same window replaces this entry.
    hosts()[window] = this;
    EXPECT_EQ(r.send(WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_RECORD, reinterpret_cast<LPARAM>(&hostRecord)), 1);
    if (buffers)
        EXPECT_EQ(r.send(WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_VALUE_BUFFERS, reinterpret_cast<LPARAM>(&hostValue4)), 1);
    else
        EXPECT_EQ(r.send(WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_VALUE_3, reinterpret_cast<LPARAM>(&hostValue3)), 1);
}

Host::~Host() {
    // Erases the entry only while it is still this Host's own; one that has since attached to the
    // window stays registered. The saved handle means the report itself is not needed here.
    if (window && hostOf(window) == this) hosts().erase(window);
}

SalesReport::SalesReport() {
    region = input("Region");
    city = input("City", GRE_TYPE_STRING, region);
    amount = input("Amount", GRE_TYPE_NUMBER, city);
    day = input("Day", GRE_TYPE_DATE, amount);
    regionGroup = group(1, region);
    cityGroup = group(2, city);
    group(GRE_GROUP_DETAIL);
    group(GRE_GROUP_REPORT);
    show(block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL), "Amount");
    for (uint16_t level : {1, 2}) {
        show(block(level, GRE_SLOT_HEADER), level == 1 ? "Region" : "City");
        show(block(level, GRE_SLOT_FOOTER), "Sum(Amount)");
        show(block(level, GRE_SLOT_FOOTER), "Maximum(Amount)");
        show(block(level, GRE_SLOT_FOOTER), "Minimum(Amount)");
    }
    show(block(GRE_GROUP_REPORT, GRE_SLOT_HEADER), "ReportFileName()");
    show(block(GRE_GROUP_REPORT, GRE_SLOT_FOOTER), "ReportSum(Amount)");
}

uint32_t SalesReport::show(uint32_t block, const char* formula) {
    uint32_t line = blockInfo(block).firstLine;
    // Later formulas for a block reuse its first line, so the Sum, Maximum and Minimum fields of a
    // break footer share one line.
    if (!line) line = this->line(block);
    return field(line, this->formula(formula));
}

uint32_t SalesReport::sumTotal(const char* name, uint32_t level, bool prepass) {
    const uint32_t t = total(name);
    EXPECT_EQ(send(WM_GRE_TOTAL_SET_KIND, 6, t), 1);
    EXPECT_EQ(send(WM_GRE_TOTAL_SET_BREAK_LEVEL, level, t), 1);
    EXPECT_EQ(sendBlock(WM_GRE_TOTAL_SET_FORMULA, t, formula("Amount")), 1);
    if (prepass) {
        EXPECT_EQ(send(WM_GRE_TOTAL_SET_PREPASS, 1, t), 1);
    }
    // The total's name is itself the formula here, so the report footer refers to the total.
    show(block(GRE_GROUP_REPORT, GRE_SLOT_FOOTER), name);
    return t;
}

std::optional<double> NumberOf(const Report& r, const char* formula) {
    HEXP e = GEEParseString(r.expressions(), formula, "", nullptr, nullptr);
    unsigned char cell[13] = {};
    // NaN compares unequal to everything, itself included, so a failed parse or evaluation cannot
    // pass an equality check by accident.
    if (!e || !GEEEvaluateExpression(r.expressions(), e, sizeof cell, cell)) return std::nan("");
    if (ToolsNumIsNull(cell)) return std::nullopt;
    return ToolsNumToDouble(cell);
}

std::string BlockLabel(const Seen& s) {
    // Subtracting the phase-0 base leaves the block's kind, and for break blocks the notice's kind
    // field carries the level: a break footer with kind 2 gives "F2".
    switch (s.action - GRE_NOTE_BLOCK_PHASE0) {
    case GRE_OUT_PAGE_HEADER: return "PH";
    case GRE_OUT_PAGE_FOOTER: return "PF";
    case GRE_OUT_REPORT_HEADER: return "RH";
    case GRE_OUT_REPORT_FOOTER: return "RF";
    case GRE_OUT_BREAK_HEADER: return std::string(1, 'H').append(std::to_string(s.kind));
    case GRE_OUT_BREAK_FOOTER: return std::string(1, 'F').append(std::to_string(s.kind));
    case GRE_OUT_DETAIL: return "D";
    default: return "?";
    }
}
