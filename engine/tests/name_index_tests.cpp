// The named lists (inputs, totals, variables, crosstabs) as the engine answers for them
// by name and by place: a seeded run of creations anywhere, renames, deletions, moves and
// records appended straight into a list, after each of which every answer is the one a
// walk of the lists gives. Names are held without regard to case as lstrcmpiA compares
// them (accents, "ß" and "ss", hyphens), found exactly, and inputs and variables stand at
// their places. (VELMORA_FUZZ_COUNT sets the cases; 12 in a run of the test program.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fuzzcase.h"
#include "grevariable.h"
#include "report_fixture.h"

namespace {

// Names that differ only as lstrcmpiA may not tell them apart, in code page 1252.
const char* const kNames[] = {"Amount",   "AMOUNT",     "amount",  "Gr\xf6\xdf" "e", "GR\xd6\xdf" "E",
                              "Strasse",  "Stra\xdf" "e", "co-op",   "coop",         "\xc4rger",
                              "\xe4rger", "Name1",      "NAME1",   "Name10",       "_x",
                              "X_",       "Total",      "tOTAL",   "\xc9t\xe9",     "\xe9T\xc9"};
constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];
constexpr uint16_t kKinds[] = {GRE_KIND_INPUT, GRE_KIND_TOTAL, GRE_KIND_VARIABLE, GRE_KIND_CROSSTAB};

// The lists as the context holds them, walked.
struct Walked {
    std::vector<uint32_t> handles[4];
    std::vector<std::string> names[4];
};

Walked Walk(GreEngineContext* ctx) {
    Walked w;
    for (uint32_t h = ctx->firstInput; auto* r = GreRecordAs<GreInputHead>(ctx, h, GRE_KIND_INPUT); h = r->next)
        w.handles[0].push_back(h), w.names[0].push_back(r->name);
    for (uint32_t h = ctx->firstTotal; auto* r = GreRecordAs<GreTotalHead>(ctx, h, GRE_KIND_TOTAL); h = r->next)
        w.handles[1].push_back(h), w.names[1].push_back(r->name);
    for (uint32_t h = ctx->firstVariable; auto* r = GreRecordAs<GreVariableHead>(ctx, h, GRE_KIND_VARIABLE); h = r->next)
        w.handles[2].push_back(h), w.names[2].push_back(r->name);
    for (uint32_t h = ctx->firstCrosstab; auto* r = GreRecordAs<GreCrosstabHead>(ctx, h, GRE_KIND_CROSSTAB); h = r->next)
        w.handles[3].push_back(h), w.names[3].push_back(r->name);
    return w;
}

uint32_t WalkedExact(const Walked& w, int kind, const std::string& name) {
    for (size_t i = 0; i < w.names[kind].size(); ++i)
        if (w.names[kind][i] == name) return w.handles[kind][i];
    return 0;
}

bool WalkedHeld(const Walked& w, const std::string& name, uint32_t except) {
    for (int k = 0; k < 4; ++k)
        for (size_t i = 0; i < w.names[k].size(); ++i)
            if (w.handles[k][i] != except && lstrcmpiA(w.names[k][i].c_str(), name.c_str()) == 0) return true;
    return false;
}

TEST(NameIndex, NamesAndPlacesAnswerAsTheListsDo) {
    FuzzRun fuzz("engine names and places", FuzzCount(12), 20261214);
    const UINT renames[] = {WM_GRE_INPUT_SET_NAME, WM_GRE_TOTAL_SET_NAME, WM_GRE_VARIABLE_SET_NAME,
                            WM_GRE_CROSSTAB_SET_NAME};
    for (int c = fuzz.first; c <= fuzz.last; ++c) {
        SCOPED_TRACE(fuzz.repeat(c));
        std::mt19937 g = fuzz.generator(c);
        Report r;
        // An object variable stands in for every name's question: renamed to it, it is
        // refused exactly when another item holds the name.
        const uint32_t probe = r.variable("Probe", GRE_TYPE_OBJECT);
        ASSERT_NE(probe, 0u);
        int made = 0;
        for (int step = 0; step < 60 && !HasFailure(); ++step) {
            const Walked before = Walk(r.ctx());
            const int kind = static_cast<int>(g() % 4);
            const std::vector<uint32_t>& own = before.handles[kind];
            const std::string name = std::string(kNames[g() % kNameCount]) + (g() % 3 ? "" : std::to_string(++made));
            switch (g() % 6) {
            case 0:
            case 1:  // made: inputs anywhere, the others at their lists' ends
                if (kind == 0) {
                    const uint32_t after = own.empty() || g() % 3 == 0 ? 0 : own[g() % own.size()];
                    r.input(name.c_str(), g() % 2 ? GRE_TYPE_OBJECT : GRE_TYPE_STRING, after);
                } else if (kind == 1) {
                    r.total(name.c_str());
                } else if (kind == 2) {
                    r.variable(name.c_str(), GRE_TYPE_OBJECT);
                } else {
                    r.crosstab(name.c_str());
                }
                break;
            case 2:  // renamed
                if (!own.empty())
                    if (const uint32_t renamed = own[g() % own.size()]; renamed != probe)
                        r.sendBlock(renames[kind], renamed, reinterpret_cast<uintptr_t>(name.c_str()));
                break;
            case 3:  // deleted
                if (!own.empty())
                    if (const uint32_t gone = own[g() % own.size()]; gone != probe)
                        r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(gone));
                break;
            case 4:  // an input moved
                if (!before.handles[0].empty())
                    r.send(WM_GRE_INPUT_SET_INDEX, 1 + g() % before.handles[0].size(),
                           static_cast<LPARAM>(before.handles[0][g() % before.handles[0].size()]));
                break;
            default:  // appended straight into its list, as a builder of records does
                if (kind == 0) ModelBuilder(r.ctx()).input(name.c_str());
                if (kind == 2) ModelBuilder(r.ctx()).variable(name.c_str());
                break;
            }
            const Walked w = Walk(r.ctx());
            // Found exactly, by each kind's find.
            const UINT finds[] = {WM_GRE_FIND_INPUT, WM_GRE_FIND_TOTAL, WM_GRE_FIND_VARIABLE, WM_GRE_FIND_CROSSTAB};
            for (int k = 0; k < 4; ++k)
                for (size_t i = 0; i <= kNameCount; ++i) {
                    const std::string asked = i < kNameCount ? kNames[i] : name;
                    EXPECT_EQ(static_cast<uint32_t>(r.send(finds[k], 0, reinterpret_cast<LPARAM>(asked.c_str()))),
                              WalkedExact(w, k, asked))
                        << "kind " << kKinds[k] << ", " << asked << ", step " << step;
                }
            // Held without regard to case: the probe takes a name exactly when no other
            // item holds it, and goes back to its own.
            for (size_t i = 0; i <= kNameCount; ++i) {
                const std::string asked = i < kNameCount ? kNames[i] : name;
                const bool taken = r.sendBlock(WM_GRE_VARIABLE_SET_NAME, probe, reinterpret_cast<uintptr_t>(asked.c_str())) != 0;
                EXPECT_EQ(taken, !WalkedHeld(w, asked, probe) && lstrcmpiA(asked.c_str(), "Probe") != 0)
                    << asked << ", step " << step;
                if (taken) {
                    ASSERT_NE(r.sendBlock(WM_GRE_VARIABLE_SET_NAME, probe, reinterpret_cast<uintptr_t>("Probe")), 0);
                }
            }
            // Places: inputs from 1 with their neighbours, variables from 1.
            const std::vector<uint32_t>& inputs = w.handles[0];
            EXPECT_EQ(static_cast<size_t>(r.send(WM_GRE_GET_INPUT_COUNT) & 0xFFFF), inputs.size());
            for (size_t i = 0; i <= inputs.size(); ++i) {
                const uint32_t expected = i < inputs.size() ? inputs[i] : 0;
                EXPECT_EQ(static_cast<uint32_t>(r.send(WM_GRE_INPUT_FROM_INDEX, i + 1)), expected) << "input " << i + 1;
                if (!expected) continue;
                const GreInputInfo info = r.inputInfo(expected);
                EXPECT_EQ(info.position, i + 1);
                EXPECT_EQ(info.previous, i ? inputs[i - 1] : 0u);
            }
            const std::vector<uint32_t>& variables = w.handles[2];
            for (size_t i = 0; i <= variables.size(); ++i) {
                EXPECT_EQ(static_cast<uint32_t>(r.send(WM_GRE_VARIABLE_FROM_INDEX, i + 1)),
                          i < variables.size() ? variables[i] : 0u)
                    << "variable " << i + 1;
                if (i < variables.size()) {
                    EXPECT_EQ(GreVariableGetIndex(r.ctx(), variables[i]), i + 1) << "variable " << i + 1;
                }
            }
        }
    }
}

}  // namespace
