// The default layout generators (WM_GRE_REPORT_DEFAULT_LAYOUT and
// WM_GRE_REPORT_BUILD_LAYOUT), and what both share. They make everything through the
// engine's own editing messages, so every object raises its usual notices.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "greproto.h"

struct GreEngineContext;

// The width a field of an input of that type starts with, from the width of "X".
int32_t GreDefaultFieldWidth(const GreEngineContext* ctx, uint16_t dataType);

// What an input's detail field needs to hold every value of the first rows of the
// report's data file, as the field shows it in the report's default font: its width in
// thousandths of an inch (0 for a text input, or none of those values) and, for a
// number input whose values have decimals, a picture that shows the most of them on
// every value. One per input in list order; empty when the report reads no data file.
struct GreFittedInput {
    int32_t width = 0;
    std::string picture;
};
std::vector<GreFittedInput> GreFitDataFile(GreEngineContext* ctx);

// A string literal of the formula language holding the text exactly: the text between
// the report's quote characters, each quote inside it doubled.
std::string GreQuotedText(const GreEngineContext* ctx, const char* text);

// The generators: 1, or 0 when no report is open (or the question was cancelled).
LRESULT GreOpDefaultLayout(GreEngineContext* ctx, WPARAM wParam, LPARAM lParam);
LRESULT GreOpBuildLayout(GreEngineContext* ctx, WPARAM wParam, LPARAM lParam);

// Steps both generators take, through the engine window's messages.
class GreLayoutWriter {
public:
    explicit GreLayoutWriter(GreEngineContext* ctx) : ctx_(ctx) {}

    GreEngineContext* ctx() const { return ctx_; }
    // The page width inside the margins.
    int32_t usableWidth() const;
    // Through the report's grid snapping when on is set (and the grid is on).
    int32_t snap(int32_t value, bool on = true) const;
    // A width snapped, never below the value (a field made to hold a text).
    int32_t snapWide(int32_t value) const;
    // A place snapped, never beyond the value (a field's left edge that must keep its
    // right edge inside the margin).
    int32_t snapBelow(int32_t value, bool on = true) const;
    uint32_t block(uint16_t row, uint16_t slot) const;
    // A line after the block's last one; 0 when it cannot be made.
    uint32_t addLine(uint32_t block);
    // A field after the given one (0: at the line's head); 0 when it cannot be made.
    struct Field {
        int32_t left = static_cast<int32_t>(GRE_AUTOMATIC);
        int32_t width = static_cast<int32_t>(GRE_AUTOMATIC);
        uint16_t adjust = 0;
        std::string formula;
        const char* picture = nullptr;
        bool text = false;
        bool suppressRepeating = false;
    };
    uint32_t addField(uint32_t line, uint32_t after, const Field& field);
    // A text field holding the text as a string literal.
    uint32_t addText(uint32_t line, uint32_t after, const char* text, int32_t left, int32_t width, uint16_t adjust);
    // A field showing the input, with the picture of its type; 0 for types that get none.
    uint32_t addInputField(uint32_t line, uint32_t after, uint32_t input, int32_t left, int32_t width,
                           const char* numberPicture = "", const char* datePicture = nullptr);
    // Whether any block of the report holds a line, box, picture or graph; and all of
    // them deleted.
    bool hasContents() const;
    void clear();
    // Page columns set to 1.
    void oneColumn();
    // The page made at least this wide (at most 30000).
    void widen(int32_t needed);
    // A break group per input up to the report's break-input count, when the report
    // has no level-1 header yet; level n's caption starts at step x (n - 1), snapped
    // when snapOn. false when a creation failed (the groups made so far stay).
    bool breakGroups(int32_t step, bool snapOn);
    // "Page " and the page number in the page footer's last line.
    bool pageNumberLine(bool snapHalf);
    // The current date at the right margin of a new line of the block, as wide as the
    // report's default date picture shows any date in the default font (an inch at
    // least), snapped when snapOn but never past the margin. false when it cannot be
    // made.
    bool dateLine(uint32_t block, bool snapOn);

private:
    bool breakGroup(uint16_t level, uint32_t input, int32_t indent);
    GreEngineContext* ctx_;
    // The line this writer added last: the next line of its block goes after it without
    // a walk of the block's lines, while it is still the block's last.
    uint32_t lastBlock_ = 0;
    uint32_t lastLine_ = 0;
};

