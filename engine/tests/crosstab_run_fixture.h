// Crosstabs driven as a run drives them: active crosstabs whose formulas read report
// variables, rows given by setting the variables and taking the row in, and the
// run state read back.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "grergxtb.h"
#include "grergxtbrun.h"
#include "grextab.h"
#include "report_fixture.h"

using Number = std::optional<double>;

struct CrosstabRun {
    CrosstabRun();
    ~CrosstabRun();

    Report r;
    // Variables the formulas read: three texts, two numbers and a date.
    uint32_t a = r.variable("A", GRE_TYPE_STRING);
    uint32_t b = r.variable("B", GRE_TYPE_STRING);
    uint32_t c = r.variable("C", GRE_TYPE_STRING);
    uint32_t n = r.variable("N", GRE_TYPE_NUMBER);
    uint32_t v = r.variable("V", GRE_TYPE_NUMBER);
    uint32_t d = r.variable("D", GRE_TYPE_DATE);

    GreEngineContext* ctx() const { return r.ctx(); }
    GreCrosstabRec* rec(uint32_t crosstab) const { return GreCrosstabFromHandle(ctx(), crosstab); }
    GreCrosstabRun* run(uint32_t crosstab) const { return GreCrosstabRunOf(rec(crosstab)); }

    // An active crosstab over the formulas (texts), series formulas after the first set
    // straight into its table.
    uint32_t crosstab(const char* name, const std::vector<const char*>& rows, const std::vector<const char*>& columns,
                      const std::vector<const char*>& series = {"V"});
    void show(uint32_t crosstab, std::initializer_list<uint32_t> stats);
    void rowOptions(uint32_t crosstab, uint32_t level, uint16_t options);
    void columnOptions(uint32_t crosstab, uint32_t level, uint16_t options);

    void text(uint32_t variable, const std::string& value);
    void number(uint32_t variable, Number value);
    void start();
    void take() { GreCrosstabsAccumulate(ctx()); }
    void end();

    // The categories of an axis: the values of each as texts joined by "/", in list
    // order; their indices are checked to run 0, 1, 2 ...
    std::vector<std::string> categories(uint32_t crosstab, bool rows) const;
    // The cell of a row and a column category (by position), or null.
    const GreCrosstabCell* cell(uint32_t crosstab, uint32_t row, uint32_t column) const;
};

// A number cell of a value; no value is null.
void NumberCell(unsigned char* cell, Number value);
