// Helpers of the print and export tests: a list report of three pages with a page
// header and a page footer that names its page, and the texts of each of its pages.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "page_fixture.h"

// A field of the formula in Arial 10 after the given one on the line, at a left and width.
uint32_t ArialField(const ListReport& r, uint32_t line, uint32_t after, const char* formula, uint32_t left,
                    uint32_t width, uint16_t adjust = GRE_ADJUST_LEFT, const char* picture = "");

// Rows "Name 1" .. with amounts 10, 20, ...; three pages unless told otherwise. The
// page header reads "Orders", the footer "Page" and the page number.
struct PagedList : ListReport {
    explicit PagedList(int pages = 3, bool keepPages = false);
    int rowCount = 0;
    int perPage = 0;
    // The name of row i (from 1).
    static std::string nameOf(int i);
};

// A list in Arial 10 whose detail block holds two lines: the name with two right-aligned
// numbers (the amount and three times it), and flowing fields, "Total <name>: <amount>
// orders", before three times the amount again, right-aligned. Narrow letters take
// less room on the page than the average width that the plain-text grid gives each
// character, and print a little wider than the printer's rounded widths add up to.
struct CrowdedList : ListReport {
    CrowdedList();
    struct Row {
        std::string name, amount, shown, tripled;  // the amounts as the fields show them
    };
    static const std::vector<Row> kRows;
};

// A list in Arial 10 whose names may be longer than their field (an inch and a half
// wide): after it the amount, left-aligned from 1.6 inches, and three times it,
// right-aligned to 5 inches.
struct OverflowingList : ListReport {
    OverflowingList();
    struct Row {
        std::string name, shown, tripled;  // the amounts as the fields show them
    };
    static const std::vector<Row> kRows;
};

// What an unattended print of a range asks (first 0: all pages): no dialog, no box, no
// question of paper or margins.
constexpr uint32_t kUnattended =
    GRE_PRINT_QUIET | GRE_PRINT_NO_PAPER_QUESTION | GRE_PRINT_NO_MARGIN_CHECK | GRE_PRINT_NO_FAILURE_BOX;
GrePrintOptions PrintOptions(int32_t first = 0, int32_t last = 0, int32_t copies = 1);

// A file name in the test's temporary folder, removed first.
std::string TempPath(const std::string& name);
// The whole content of a file ("" when it cannot be read).
std::string FileText(const std::string& path);
// The text of a file of engine/tests/data.
std::string DataFile(const std::string& name);
// Splits a text at form feeds.
std::vector<std::string> SplitPages(const std::string& text);
