// The default layout from the report's inputs (WM_GRE_REPORT_DEFAULT_LAYOUT): a title
// and the date in the page header, the inputs' names as captions and their values in
// the detail, flowed across lines, a break group per break input, the page number.
#include <algorithm>
#include <string>
#include <vector>

#include "grectx.h"
#include "grefonts.h"
#include "grelaygen.h"
#include "greitems.h"
#include "grerec.h"
#include "grestrings.h"
#include "grevalue.h"

namespace {

constexpr int32_t kGap = 125;

struct Input {
    uint32_t handle;
    uint16_t type;
    std::string name;
    int32_t width;        // of its caption and its detail field
    std::string picture;  // of a number's or a date's detail field
    bool fitted;          // the width holds its caption or the data file's values: never snapped below them
};

// The inputs, each with the width of its type, or more when its name (the caption over
// it) or the first rows of the report's data file need more.
std::vector<Input> inputsOf(GreEngineContext* ctx) {
    std::vector<Input> inputs;
    const std::vector<GreFittedInput> fitted = GreFitDataFile(ctx);
    for (uint32_t h = ctx->firstInput; auto* r = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT); h = r->next) {
        const GreFittedInput fit = inputs.size() < fitted.size() ? fitted[inputs.size()] : GreFittedInput{};
        const int32_t width = GreDefaultFieldWidth(ctx, r->dataType);
        // A letter more, as for the values: the device may measure a little wider.
        const int32_t caption = GreDefaultFontTextWidth(ctx, r->name) + ctx->letterWidth;
        const int32_t needed = std::max(fit.width, caption);
        inputs.push_back({h, r->dataType, r->name, std::max(width, needed), fit.picture, needed > width});
    }
    return inputs;
}

bool flowable(uint16_t type) { return type == GRE_TYPE_DATE || type == GRE_TYPE_NUMBER || type == GRE_TYPE_STRING; }

// Places one field per input across lines of the block: a new line when the next field
// would pass the usable width, each further line starting 125 further right. make(line,
// after, input, left, width) answers the field made (0: none, which is no failure).
template <typename Make>
bool flow(GreLayoutWriter& w, uint32_t block, const std::vector<Input>& inputs, Make make) {
    const int32_t usable = w.usableWidth();
    int32_t x = 0, indent = 0;
    bool newLine = true;
    uint32_t line = 0, last = 0;
    for (const Input& input : inputs) {
        const int32_t width = input.fitted ? w.snapWide(input.width) : w.snap(input.width);
        // Where the field would stand once snapped: its right edge stays inside the margin.
        if (w.snap(x) + width > usable) {
            newLine = true;
            x = indent;
        }
        if (newLine) {
            line = w.addLine(block);
            if (!line) return false;
            last = 0;
            indent += kGap;
            newLine = false;
        }
        int32_t left = w.snap(x);
        // A field that is wider than the rest of its own line keeps to the margin.
        if (left + width > usable) left = std::max(w.snapBelow(usable - width), 0);
        if (const uint32_t field = make(line, last, input, left, width)) last = field;
        x = width + left + kGap;
    }
    return true;
}

}  // namespace

LRESULT GreOpDefaultLayout(GreEngineContext* ctx, WPARAM wParam, LPARAM) {
    if (!ctx || !ctx->report) return 0;
    GreLayoutWriter w(ctx);
    if (wParam) w.clear();
    const std::vector<Input> inputs = inputsOf(ctx);

    // 1. One page column, the page wide enough for all inputs side by side.
    w.oneColumn();
    int32_t needed = ctx->marginLeft + ctx->marginRight;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (flowable(inputs[i].type)) needed += inputs[i].fitted ? w.snapWide(inputs[i].width) : w.snap(inputs[i].width);
        if (i) needed += w.snap(kGap);
    }
    w.widen(needed);
    const int32_t usable = w.usableWidth();

    // 2. The title and the date.
    const uint32_t header = w.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER);
    char title[64] = {};
    LoadStringA(ctx->resourceInstance, IDS_LAYOUT_TITLE, title, sizeof title);
    const uint32_t titleLine = w.addLine(header);
    if (!titleLine || !w.addText(titleLine, 0, title, 0, usable, 1)) return 1;
    if (!w.dateLine(header, true)) return 1;

    // 3. The captions between two empty lines.
    if (!w.addLine(header)) return 1;
    const bool captions = flow(w, header, inputs, [&](uint32_t line, uint32_t after, const Input& input, int32_t left,
                                                      int32_t width) {
        return w.addText(line, after, input.name.c_str(), left, width, 0);
    });
    if (!captions || !w.addLine(header)) return 1;

    // 4. The break groups; a failure there ends only that step.
    w.breakGroups(kGap, true);

    // 5. The detail.
    const bool detail = flow(w, w.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL), inputs,
                             [&](uint32_t line, uint32_t after, const Input& input, int32_t left, int32_t width) {
                                 const char* date = input.type == GRE_TYPE_DATE && !input.picture.empty()
                                                        ? input.picture.c_str()
                                                        : nullptr;
                                 return flowable(input.type) ? w.addInputField(line, after, input.handle, left, width,
                                                                               input.picture.c_str(), date)
                                                             : 0u;
                             });
    if (!detail) return 1;

    // 6. The page number.
    w.pageNumberLine(true);
    return 1;
}
