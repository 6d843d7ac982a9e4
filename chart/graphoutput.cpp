// The chart's output operations: one charting-engine call each on the chart's page.
#include "cgraph.h"
#include "chartengine.h"

namespace {

// Selects the chart's page for the one call that follows.
class CGraphSelectPage {
public:
    // The object lives to the end of the calling method, but only its constructor acts: nothing
    // selects the earlier page again, so code that calls the engine afterwards must select the
    // page it means.
    explicit CGraphSelectPage(const CGraph& chart) {
        ChartEngine().GswSelectPage(chart.PageHandle(), chart.PageSelection.value);
    }
};

// Drops the fraction towards zero, so 12.9 becomes 12 and -12.9 becomes -12.
int32_t truncated(double value) { return static_cast<int32_t>(value); }

}  // namespace

bool CGraph::WriteRegionToFile(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int format, int word, const char* path) {
    CGraphSelectPage page(*this);
    return ChartEngine().GswWriteFile(x1, y1, x2, y2, format, word, path) == 0;
}

bool CGraph::DrawTextAt(int32_t x, int32_t y, int align, int flags, int colour, const char* text) {
    CGraphSelectPage page(*this);
    return ChartEngine().GswDrawText(x, y, align, flags, colour, text) == 0;
}

int32_t CGraph::GetTextHeight(int align, int flags, const char* text) {
    CGraphSelectPage page(*this);
    return truncated(ChartEngine().GswGetTextHeight(align, flags, text));
}

bool CGraph::ReadyPageForOutput(int value) {
    CGraphSelectPage page(*this);
    return ChartEngine().GswPreparePage(m_page, value) == 0;
}

int32_t CGraph::GetAreaWidth() {
    CGraphSelectPage page(*this);
    return truncated(ChartEngine().GswGetAreaWidth());
}

int32_t CGraph::GetAreaHeight() {
    CGraphSelectPage page(*this);
    return truncated(ChartEngine().GswGetAreaHeight());
}

INT_PTR CGraph::ReadPageValue(int value) {
    CGraphSelectPage page(*this);
    // An engine answer of -1 becomes 0, so a caller that casts the result to a handle, as
    // PrintToDC does with the metafile, needs just one null test.
    const INT_PTR result = ChartEngine().GswReadPageValue(value);
    return result == -1 ? 0 : result;
}
