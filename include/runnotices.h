// What a report's run told of its data, gathered into one summary for the user: values
// dropped or read with "?", quotes never closed, fields past the inputs, the data
// ended early. Every program that shows a run over a user's data (the designer, the
// report control, the sample programs) gathers the run's notices here and shows the
// summary once, where its user looks: a box, a status bar, a line of its output.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "grefilenotes.h"
#include "greproto.h"

namespace runnotes {

// The notices about the data (object 0): rows refused and values not taken as they stand.
inline bool IsDataNotice(uint32_t action) {
    return action >= GRE_NOTE_DATA_ENDED_EARLY && action <= GRE_NOTE_VALUE_READ_AS;
}

// One notice as a listener hears it, with what WM_GRE_GET_VALUE_NOTICE told of its value
// (nothing for values of a host's rows, and for the data ended early).
struct Told {
    uint32_t action = 0;  // GRE_NOTE_...; a count comes as the action it counts
    uint32_t detail = 0;  // the GreRowFault
    uint32_t row = 0;     // from 1
    uint32_t line = 0;    // the file's line where the row begins (from 1); 0 unknown
    uint32_t input = 0;   // the input's handle, 0 for none
    std::string inputName;
    uint32_t column = 0;  // the file's column, from 1; 0 unknown
    uint32_t count = 1;   // of a count: how many in all
    bool counted = false; // a count (GRE_NOTE_VALUES_COUNTED)
    bool soFar = false;   // of a count: of the rows read so far, more may come
    bool hasText = false;
    std::string text;
};

// A notice heard by an engine listener (action, kind, parent, parentId and detail as the
// listener got them), with what the engine tells of it while it is told. False for a
// notice that is not about the data.
inline bool HearFromEngine(HWND engine, uint32_t action, uint32_t kind, uint32_t parent, uint32_t parentId,
                           uint32_t detail, Told& told) {
    if (!IsDataNotice(action)) return false;
    // A report run with no data source at all (a layout previewed on its own) has no rows
    // to lose: its host hears of it, the user has nothing to be told.
    if (action == GRE_NOTE_DATA_ENDED_EARLY && detail == GRE_ROW_NO_POSITIONER) return false;
    told = Told{};
    told.counted = action == GRE_NOTE_VALUES_COUNTED;
    told.action = told.counted ? parentId : action;
    told.detail = detail;
    told.input = parent;
    told.row = told.counted ? 0 : kind;
    told.count = told.counted ? kind : 1;
    GreValueNoticeText about = {};
    if (action != GRE_NOTE_DATA_ENDED_EARLY &&
        SendMessageA(engine, WM_GRE_GET_VALUE_NOTICE, 0, reinterpret_cast<LPARAM>(&about)) == 1) {
        about.text[sizeof about.text - 1] = '\0';
        told.hasText = true;
        told.text = about.text;
        if (about.length > std::strlen(about.text)) told.text += "...";
        told.column = about.column;
        told.row = about.row;
        told.line = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_GET_VALUE_NOTICE, GRE_VALUE_NOTICE_LINE, 0));
        told.soFar = told.counted && SendMessageA(engine, WM_GRE_GET_VALUE_NOTICE, GRE_VALUE_NOTICE_SO_FAR, 0) == 1;
    }
    if (parent) {
        GreInputInfo info = {};
        GreObjectBlock block = {};
        block.object = parent;
        block.pointer = &info;
        if (SendMessageA(engine, WM_GRE_INPUT_GET_INFO, 0, reinterpret_cast<LPARAM>(&block))) {
            info.name[sizeof info.name - 1] = '\0';
            told.inputName = info.name;
        }
    }
    return true;
}

// The notices of one run (or of the part of it the user has seen), as one summary.
class Summary {
public:
    void take(const Told& told) {
        Kind* kind = nullptr;
        // What the file's text decided is said in its own words: each a kind of its own.
        const bool own = told.action == GRE_NOTE_VALUE_READ_AS && told.detail == GRE_ROW_READ_BY_FILE;
        for (Kind& k : kinds_)
            if (k.action == told.action && k.detail == told.detail && k.input == told.input &&
                (!own || (!k.examples.empty() && k.examples[0].text == told.text)))
                kind = &k;
        if (!kind) {
            kinds_.push_back({told.action, told.detail, told.input, told.inputName, 0, {}, false, false, 0, false});
            kind = &kinds_.back();
            // Shown by an earlier run of the same data: no news, unless its count grows.
            for (const Shown& s : before_)
                if (s.action == told.action && s.detail == told.detail && s.input == told.input && s.first == key(told))
                    kind->shown = true, kind->shownCount = s.count;
        }
        if (told.counted) {
            // The count covers the ones told one by one too; a summary shown before it came
            // told fewer. A count so far may be followed by a larger one.
            if (told.count > kind->count) kind->count = told.count;
            kind->soFar = told.soFar;
            kind->recounted = kind->shown && kind->count != kind->shownCount;
        } else {
            ++kind->count;
            if (kind->examples.size() < kExamples) kind->examples.push_back(told);
        }
    }
    bool empty() const { return kinds_.empty(); }
    // Something was told that the last summary shown did not hold: a kind it lacked, or
    // the count of a kind once its rows ended. More of a kind already shown is no news
    // until then, so that paging on through the same fault raises no box a page.
    bool news() const {
        for (const Kind& k : kinds_)
            if (!k.shown || k.recounted) return true;
        return false;
    }
    // The summary is shown: what it holds is no news.
    void shown() {
        for (Kind& k : kinds_) k.shown = true, k.recounted = false, k.shownCount = k.count;
    }
    void clear() { kinds_.clear(), before_.clear(); }
    // A new run of the same data: what was shown of the runs before is no news again.
    void restart() {
        for (const Kind& k : kinds_)
            if (k.shown && !k.examples.empty()) before_.push_back({k.action, k.detail, k.input, key(k.examples[0]), k.shownCount});
        kinds_.clear();
    }
    // One sentence a kind, each on its own line.
    std::vector<std::string> sentences() const {
        std::vector<std::string> out;
        for (const Kind& k : kinds_) out.push_back(sentence(k));
        return out;
    }
    // The summary as a box shows it: the scope (what rows it covers), then a paragraph a kind.
    std::string text(const std::string& scope) const {
        std::string out = scope;
        for (const std::string& s : sentences()) out += "\n\n" + s;
        return out;
    }
    // The summary on one line, as a program's output or a status bar shows it.
    std::string line(const std::string& scope) const {
        std::string out = scope;
        for (const std::string& s : sentences()) out += " " + s;
        return out;
    }

private:
    static constexpr size_t kExamples = 3;
    struct Kind {
        uint32_t action, detail, input;
        std::string inputName;
        uint32_t count;
        std::vector<Told> examples;
        bool shown, recounted;
        uint32_t shownCount;
        bool soFar;
    };
    // What an earlier run showed of a kind: the kind, its first notice and its count.
    struct Shown {
        uint32_t action, detail, input;
        std::string first;
        uint32_t count;
    };
    static std::string key(const Told& t) { return std::to_string(t.row) + "\n" + t.text; }
    std::vector<Shown> before_;
    // A row, and the file's line where it begins when that is another number.
    static std::string where(const Told& t) {
        std::string w = "row " + std::to_string(t.row);
        if (t.line && t.line != t.row) w += " (line " + std::to_string(t.line) + ")";
        if (t.hasText) w += " \"" + t.text + "\"";
        return w;
    }
    static std::string sentence(const Kind& k) {
        const bool many = k.count != 1;
        const std::string n = std::to_string(k.count), be = many ? " are" : " is";
        // A count of the rows read so far says so: more may come.
        const std::string values = n + (many ? " values" : " value") + (k.soFar ? " so far" : ""),
                          hold = many ? " hold " : " holds ";
        const std::string of = k.inputName.empty() ? "" : k.inputName + ": ";
        std::string what;
        switch (k.action) {
        case GRE_NOTE_DATA_ENDED_EARLY: {
            const uint32_t row = k.examples.empty() ? 0 : k.examples[0].row;
            return "The data ended early" + (row ? " at row " + std::to_string(row) : std::string()) + ": " +
                   faultText(k.detail) + "; the rows after it are not in the report, and its totals are short.";
        }
        case GRE_NOTE_QUOTE_UNCLOSED: {
            // Named by the file's lines, where the user finds them.
            std::string lines;
            for (size_t i = 0; i < k.examples.size(); ++i) {
                const Told& t = k.examples[i];
                lines += (i ? ", " : "") + std::to_string(t.line ? t.line : t.row);
            }
            if (k.count > k.examples.size()) lines += ", ...";
            return (many ? "Lines " : "Line ") + lines + (many ? ": quotes are" : ": a quote is") +
                   " never closed: such a field ends with its line, and the next line is the next row (" + rowsOf(k) + ").";
        }
        case GRE_NOTE_VALUE_READ_AS:
            if (k.detail == GRE_ROW_READ_BY_FILE) return k.examples.empty() ? std::string() : k.examples[0].text;
            what = of + values + (many ? " have" : " has") + " more digits than a number holds and" + be + " rounded";
            break;
        case GRE_NOTE_VALUE_UNSHOWN:
            what = of + values + hold +
                   (k.detail == GRE_ROW_BROKEN_BYTES ? "bytes that are no characters of the file's encoding (the file may be damaged)"
                                                     : "characters that the report's character set cannot show") +
                   ", read as \"?\"";
            break;
        default:
            switch (k.detail) {
            case GRE_ROW_EXTRA_FIELDS:
                what = n + (many ? " lines hold" : " line holds") + " fields past the report's inputs, which no input takes";
                break;
            case GRE_ROW_NOT_A_NUMBER:
            case GRE_ROW_BAD_NUMBER:
                what = of + values + be + (many ? " no numbers" : " no number") + " and" + be + " left out of the totals";
                break;
            case GRE_ROW_NOT_A_DATE:
                what = of + values + be + (many ? " no dates" : " no date") + " and" + be + " left blank";
                break;
            case GRE_ROW_CONTROL_BYTE:
                what = of + values + hold + "control characters and" + be + " left empty";
                break;
            default:
                what = of + values + be + " not of the input's type and" + be + " left out";
                break;
            }
        }
        if (!k.examples.empty()) {
            what += " (";
            for (size_t i = 0; i < k.examples.size(); ++i) what += (i ? ", " : "") + where(k.examples[i]);
            if (k.count > k.examples.size()) what += ", ...";
            what += ")";
        }
        return what + ".";
    }
    static std::string rowsOf(const Kind& k) {
        std::string rows;
        for (size_t i = 0; i < k.examples.size(); ++i) rows += (i ? ", " : "") + where(k.examples[i]);
        if (k.count > k.examples.size()) rows += ", ...";
        return rows;
    }
    static const char* faultText(uint32_t fault) {
        switch (fault) {
        case GRE_ROW_READ_FAILED: return "the data file could not be read on (a failed read, or a line longer than 16 MB)";
        case GRE_ROW_GETTER_FAILED: return "the program could not give a value of the row";
        case GRE_ROW_TEXT_UNTERMINATED: return "a text of the row had no end";
        case GRE_ROW_NO_MEMORY: return "memory ran out";
        default: return "a row could not be taken";
        }
    }
    std::vector<Kind> kinds_;
};

// Whether a text (what a program's own reading of the file told) says a sentence of a
// summary already: the sentence, or the sentence without the rows it names at its end.
inline bool SaidIn(const std::string& text, const std::string& sentence) {
    if (text.find(sentence) != std::string::npos) return true;
    const size_t rows = sentence.rfind(" (row ");
    return rows != std::string::npos && sentence.size() > 2 && sentence.compare(sentence.size() - 2, 2, ").") == 0 &&
           text.find(sentence.substr(0, rows) + ".") != std::string::npos;
}

// What was told of a file, said on one line of a program's output: the file, then each
// notice.
inline std::string OneLine(const std::string& file, const std::vector<std::string>& notices) {
    std::string line = file + ":";
    for (const std::string& n : notices) {
        line += " ";
        for (const char c : n) line += c == '\n' ? ' ' : c;
    }
    return line;
}

}  // namespace runnotes
