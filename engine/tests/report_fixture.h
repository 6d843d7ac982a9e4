// A report made through the engine messages as a host makes one: an engine window,
// its report, a listener, and short forms of the creating and query messages.
#pragma once
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "exvoral.h"

// A letter page with 1.25-inch side margins and 1-inch top and bottom margins.
constexpr GreReportCreateRecord kLetter = {8500, 11000, 1250, 1000, 1250, 1000};

struct Report {
    explicit Report(const GreReportCreateRecord& page = kLetter);

    // The log outlives the window: destroying the window still tells the listeners.
    NoticeLog log;
    EngineWindow engine;
    uint32_t handle = 0;

    GreEngineContext* ctx() const { return engine.ctx(); }
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return engine.send(message, wParam, lParam);
    }
    template <typename T>
    LRESULT send(UINT message, WPARAM wParam, T* record) const {
        return engine.send(message, wParam, record);
    }
    // A message with an object block {object, value at 8}.
    LRESULT sendBlock(UINT message, uint32_t object, uintptr_t value) const;

    uint32_t input(const char* name, uint16_t type = GRE_TYPE_STRING, uint32_t after = 0) const;
    // A group of a type (the level wanted for a break group) with its blocks.
    uint32_t group(uint16_t type, uint32_t breakInput = 0) const;
    uint32_t block(uint16_t row, uint16_t slot) const;

    uint32_t variable(const char* name, uint16_t type = GRE_TYPE_NUMBER) const;
    uint32_t total(const char* name) const;
    // Lines, fields, boxes and pictures made by their creation messages.
    uint32_t line(uint32_t block, uint32_t after = 0, uint16_t breakSetting = 0) const;
    uint32_t field(uint32_t line, uint32_t formula, uint32_t left = GRE_AUTOMATIC, uint32_t width = GRE_AUTOMATIC,
                   uint32_t after = 0) const;
    // The creation record that field() sends: the default adjustment, no picture.
    static GreFieldCreateRecord fieldRecord(uint32_t line, uint32_t formula, uint32_t left = GRE_AUTOMATIC,
                                            uint32_t width = GRE_AUTOMATIC, uint32_t after = 0);
    uint32_t item(UINT createMessage, uint32_t block, int32_t left, int32_t top, int32_t width, int32_t height,
                  const char* file = "") const;
    // A crosstab (WM_GRE_CROSSTAB_CREATE) and a graph in a block (WM_GRE_GRAPH_CREATE).
    uint32_t crosstab(const char* name, uint32_t seriesCount = 1) const;
    uint32_t graph(uint32_t block, int32_t left = 100, int32_t top = 50, int32_t width = 3000, int32_t height = 2000,
                   uint32_t seriesCount = 1) const;
    // A message with the three values {object, first at 4, second at 8}.
    LRESULT sendValues(UINT message, uint32_t object, uint32_t first, uint32_t second) const;
    // A formula of the report's expression context, named when a name is given.
    uint32_t formula(const char* text, const char* name = "") const;

    GrePageInfo pageInfo() const;
    GreLineInfo lineInfo(uint32_t line) const;
    GreFieldInfo fieldInfo(uint32_t field) const;
    GreItemInfo itemInfo(UINT infoMessage, uint32_t item) const;
    GreInputInfo inputInfo(uint32_t input) const;
    GreGroupInfo groupInfo(uint32_t group) const;
    GreBlockInfo blockInfo(uint32_t block) const;
    std::string caption(uint32_t block) const;
    // Input names in list order.
    std::vector<std::string> inputNames() const;
    HEC expressions() const;
    // The notices seen since the last call, and the log emptied.
    std::vector<Seen> take();
    Seen seen(uint32_t object, uint32_t action, uint32_t kind, uint32_t parent = 0, uint32_t detail = 0) {
        return Seen{UserOf(log), object, action, kind, parent, 0, detail};
    }
};
