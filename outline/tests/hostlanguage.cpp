/*
 * Turns an outline dump into a tree of nodes, then either checks the generated statements in it or
 * prints it again with the free orders sorted. For the check, the window names are collected first
 * from the whole tree; functions and SAM_Create blocks are then walked, and each statement goes
 * through a small recursive descent reader together with the names it may use. Faults are gathered
 * as texts in one list, so one bad statement does not hide the next. For the printing, each
 * subtree becomes a text and the texts of free siblings are sorted.
 */
#include "hostlanguage.h"

#include <cctype>
#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

namespace {

// A node owns its children, so a plain pointer to one is good only while the root lives.
struct Node {
    long type = 0;
    std::string text;
    std::string line;  // the dump's whole line, parts and data with it
    std::vector<std::unique_ptr<Node>> children;
};

// The dump's lines as a tree: two blanks of indent per level, the type, a blank and
// the text, then the item's parts and data after " |".
std::unique_ptr<Node> ReadDump(const std::string& dump) {
    // The root is no line of the dump: it keeps type 0 and stands above the unindented lines, so
    // these have a parent too.
    auto root = std::make_unique<Node>();
    // path[d] is the node last read at depth d, with the root at 0; its last entry is the parent
    // of the next deeper line.
    std::vector<Node*> path{root.get()};
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) continue;
        // With 4 blanks the depth is 4 / 2 + 1 = 3: path is cut to the root and two levels, and
        // path[2] becomes the parent. A line may go only one level deeper than the line before it,
        // since resize would otherwise fill the gap with null pointers.
        const size_t depth = indent / 2 + 1;
        auto node = std::make_unique<Node>();
        size_t at = indent;
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
        // After its indent a line must start with digits; std::stol throws on an empty text.
        node->type = std::stol(line.substr(indent, at - indent));
        std::string rest = at < line.size() ? line.substr(at + 1) : "";
        // Without " |" find gives npos, and substr then takes the whole rest as the text.
        node->text = rest.substr(0, rest.find(" |"));
        node->line = line.substr(indent);
        path.resize(depth);
        // The address is taken before the move empties node; it stays good because the vector
        // moves the owning pointers, not the nodes.
        Node* made = node.get();
        path.back()->children.push_back(std::move(node));
        path.push_back(made);
    }
    return root;
}

// Kept in lower case because IsName lowers a name before it looks here.
const std::set<std::string> kWords = {"if",   "else", "call",    "set",  "return", "while", "loop", "break", "select",
                                      "case", "when", "default", "on",   "and",    "or",    "not",  "true",  "false"};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The keyword test ignores case and takes whole words: "Return" is refused, "Returns" is a name.
// Bytes from 0x80 up are refused even where the locale calls them letters.
bool IsName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) && c != '_')
            return false;
    return !kWords.count(Lower(name));
}

// What the generated-form class library and the host give the generated code.
const std::set<std::string> kLibrary = {"m_bIsWired",   "m_hWndSource",  "cCorvalet",   "SAM_Create",
                                        "SqlVarSetup",  "SalSendClassMessage", "__KSGetValue", "__KSGetHandle",
                                        "GetLongData"};

// A reader of one statement's text, which fails with why.
class Reader {
public:
    // Text and names are held by reference and must outlive the reader. The callers build one for
    // a single statement, because position and failure are never reset.
    Reader(const std::string& text, const std::set<std::string>& known) : m_text(text), m_known(known) {}

    // Gives the first failure, or an empty text when the statement was read to its end. The
    // keyword is not in the text, so the type alone decides what must follow; a Return without an
    // expression fails in Primary.
    std::string Statement(long type) {
        switch (type) {
        case 300:  // If
        case 301:  // Else If
        case 305:  // Return
            Expression();
            break;
        case 303:  // Call
            if (!Reference(true)) Fail("a Call that calls nothing");
            break;
        case 304:  // Set
            if (!Reference(false)) Fail("a Set of nothing that can be set");
            Expect("=");
            Expression();
            break;
        default:
            Fail("a statement of type " + std::to_string(type) + " in generated code");
        }
        Blanks();
        if (m_why.empty() && m_at != m_text.size()) Fail("more after the statement: \"" + m_text.substr(m_at) + "\"");
        return m_why;
    }

private:
    // The first reason is kept, as later ones only follow from it. Moving to the end of the text
    // makes the loops in the callers stop, so nobody has to unwind by hand.
    void Fail(const std::string& why) {
        if (m_why.empty()) m_why = why;
        m_at = m_text.size();
    }
    void Blanks() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t')) ++m_at;
    }
    // Skips blanks but does not take the token; the caller moves m_at itself. At the end of the
    // text compare sees an empty rest and gives false.
    bool Sees(const std::string& token) {
        Blanks();
        return m_text.compare(m_at, token.size(), token) == 0;
    }
    void Expect(const std::string& token) {
        if (!Sees(token)) return Fail("\"" + token + "\" expected at \"" + m_text.substr(m_at) + "\"");
        m_at += token.size();
    }
    // Gives an empty text, and moves past blanks only, when no letter, digit or "_" comes next.
    std::string Word() {
        Blanks();
        const size_t from = m_at;
        while (m_at < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
            ++m_at;
        return m_text.substr(from, m_at - from);
    }
    // A keyword of the expressions, whole.
    bool Keyword(const char* word) {
        // A whole word is read before it is compared, so "order" is not taken for "or". When it
        // differs the position goes back, and the same word can be read as a name.
        const size_t at = m_at;
        if (Lower(Word()) == word) return true;
        m_at = at;
        return false;
    }
    // A name, its members and its call's arguments; with mustCall, a call only.
    bool Reference(bool mustCall) {
        const std::string head = Word();
        if (!IsName(head)) {
            // Word has already moved past the bad name, so its length is taken off to show it in
            // the message.
            Fail("no name at \"" + m_text.substr(m_at - head.size()) + "\"");
            return false;
        }
        bool member = false;
        while (Sees(".")) {
            ++m_at;
            if (!IsName(Word())) {
                Fail("a member without a name");
                return false;
            }
            member = true;
        }
        bool called = false;
        if (Sees("(")) {
            ++m_at;
            called = true;
            if (!Sees(")")) {
                Expression();
                while (Sees(",")) {
                    ++m_at;
                    Expression();
                }
            }
            Expect(")");
        }
        // A bare call names a function of the source or of the library; the head of
        // anything else is a window, a parameter or local, or the library's.
        if (!m_known.count(head) && !kLibrary.count(head))
            Fail(std::string(called && !member ? "a call of no function: " : "no such name: ") + head);
        // Only the head was looked up: in "frmMain.dfName" the member need only be a well-formed
        // name. With mustCall a reference without brackets gives false, and Statement then reports
        // it.
        return m_why.empty() && (called || !mustCall);
    }
    void Primary() {
        Blanks();
        if (m_at >= m_text.size()) return Fail("an expression that ends too soon");
        const char c = m_text[m_at];
        if (c == '\'') {
            const size_t end = m_text.find('\'', m_at + 1);
            if (end == std::string::npos) return Fail("a text that is never closed");
            m_at = end + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at]))) ++m_at;
        } else if (c == '(') {
            ++m_at;
            Expression();
            Expect(")");
        } else if (Keyword("true") || Keyword("false")) {
        } else {
            Reference(false);
        }
    }
    void Sum() {
        Primary();
        while (m_why.empty() && (Sees("+") || Sees("-"))) {
            ++m_at;
            Primary();
        }
    }
    void Comparison() {
        Sum();
        // The longer signs come first: were "<" tried before "<=", the "=" would be left over and
        // Sum would fail on it. One comparison is taken at most, so in "a = b = c" the second "="
        // is left for Statement to report.
        for (const char* op : {"!=", "<=", ">=", "=", "<", ">"}) {
            if (m_why.empty() && Sees(op)) {
                m_at += std::string(op).size();
                Sum();
                return;
            }
        }
    }
    void Negation() {
        // "not" binds looser than a comparison: "not a = b" negates the whole of "a = b". Calling
        // itself allows "not not a".
        if (Keyword("not")) return Negation();
        Comparison();
    }
    void Conjunction() {
        Negation();
        while (m_why.empty() && Keyword("and")) Negation();
    }
    // The loosest level: "a or b and c" is read as a or (b and c), because Conjunction takes every
    // "and" before control is back here.
    void Expression() {
        Conjunction();
        while (m_why.empty() && Keyword("or")) Conjunction();
    }

    const std::string& m_text;
    const std::set<std::string>& m_known;
    size_t m_at = 0;
    std::string m_why;
};

bool IsWindowType(long type) { return (type >= 1 && type <= 22) || type == 66; }

void CollectWindows(const Node& node, std::set<std::string>& names) {
    for (const auto& child : node.children) {
        // The name ends at the first colon, "!", blank or tab: "dfName ! key" gives "dfName". The
        // names of all levels go into one flat set.
        if (IsWindowType(child->type)) names.insert(child->text.substr(0, child->text.find_first_of(":! \t")));
        if (child->type != 135) CollectWindows(*child, names);
    }
}

// Gives the first child of the type or null; the tree keeps ownership.
const Node* ChildOfType(const Node& node, long type) {
    for (const auto& child : node.children)
        if (child->type == type) return child.get();
    return nullptr;
}

constexpr char kGeneratedComment[] = "Mistrane Generated Function - Do Not Modify";

void CheckLines(const Node& block, const std::set<std::string>& known, const std::string& where,
                std::vector<std::string>& faults) {
    for (const auto& line : block.children) {
        if (line->type != 188) {
            const std::string why = Reader(line->text, known).Statement(line->type);
            if (!why.empty()) faults.push_back(where + ": \"" + line->text + "\": " + why);
        }
        // Goes down under every line, comments included, so the statements inside an If are read
        // with the same names.
        CheckLines(*line, known, where, faults);
    }
}

void CheckFunctions(const Node& node, const std::set<std::string>& windows, std::vector<std::string>& faults) {
    for (const auto& child : node.children) {
        if (child->type != 135) {
            CheckFunctions(*child, windows, faults);
            continue;
        }
        const Node& function = *child;
        if (!IsName(function.text)) faults.push_back("the function name \"" + function.text + "\"");
        // A fresh copy for each function keeps one function's parameters and locals from being
        // known in the next.
        std::set<std::string> known = windows;
        // The functions beside it can be called.
        for (const auto& sibling : node.children)
            if (sibling->type == 135) known.insert(sibling->text);
        for (long section : {137L, 136L, 281L}) {
            const Node* variables = ChildOfType(function, section);
            if (!variables) continue;
            for (const auto& variable : variables->children) {
                if (!IsName(variable->text))
                    faults.push_back(function.text + ": the variable name \"" + variable->text + "\"");
                known.insert(variable->text);
            }
        }
        bool generated = false;
        // The comment must match exactly and stand directly under the function. Without it only
        // the function's own name and its variables' names are checked, not its statements.
        for (const auto& part : function.children) generated = generated || (part->type == 188 && part->text == kGeneratedComment);
        const Node* actions = ChildOfType(function, 70);
        if (generated && actions) CheckLines(*actions, known, function.text, faults);
    }
}

void CheckCreateBlocks(const Node& node, const std::set<std::string>& windows, std::vector<std::string>& faults,
                       const std::string& window) {
    for (const auto& child : node.children) {
        // The nearest window above goes along only to say in a fault where the block stands.
        const std::string name = IsWindowType(child->type) ? child->text : window;
        if (child->type == 174 && child->text == "SAM_Create") {
            bool inside = false;
            for (const auto& line : child->children) {
                // rfind with position 0 is a test of the beginning, so text after the marker does
                // no harm. Lines outside the markers are skipped.
                if (line->type == 188 && line->text.rfind("Begin Mistrane Generated Code", 0) == 0) inside = true;
                else if (line->type == 188 && line->text.rfind("End Mistrane Generated Code", 0) == 0) inside = false;
                else if (inside && line->type != 188) {
                    // Only windows and library names are known here, so a call to a function of
                    // the source is reported as unknown.
                    const std::string why = Reader(line->text, windows).Statement(line->type);
                    if (!why.empty()) faults.push_back(name + " SAM_Create: \"" + line->text + "\": " + why);
                }
            }
            continue;
        }
        CheckCreateBlocks(*child, windows, faults, name);
    }
}

// The node and what is under it, the free orders put in one.
std::string Ordered(const Node& node, const std::string& indent) {
    // The node's own line comes first; children are turned into whole texts, so a branch moves
    // together with all that is under it.
    std::string text = indent + node.line + "\n";
    const bool free = node.type == 70 || node.type == 278 || (node.type >= 300 && node.type <= 312);
    std::vector<std::string> run;
    const auto flush = [&] {
        // Under other types the run is put out in the order it came. Under a free one, B, A,
        // comment, D, C becomes A, B, comment, C, D: a comment is a fence that no sibling crosses.
        if (free) std::sort(run.begin(), run.end());
        for (const std::string& r : run) text += r;
        run.clear();
    };
    for (const auto& child : node.children) {
        if (child->type == 188) {
            flush();
            text += Ordered(*child, indent + "  ");
        } else {
            run.push_back(Ordered(*child, indent + "  "));
        }
    }
    // The run after the last comment has no fence behind it and would be lost without this call.
    flush();
    return text;
}

}  // namespace

std::string InOneOrder(const std::string& dump) {
    std::string text;
    const std::unique_ptr<Node> root = ReadDump(dump);
    // The root has no line of its own, so its children are printed from indent zero, in the order
    // they had.
    for (const auto& child : root->children) text += Ordered(*child, "");
    return text;
}

bool IsHostName(const std::string& name) { return IsName(name); }

std::vector<std::string> UnreadableGeneratedCode(const std::string& dump) {
    const std::unique_ptr<Node> root = ReadDump(dump);
    std::set<std::string> windows;
    // Must run before both checks, because a statement may name a window that stands further down
    // in the dump.
    CollectWindows(*root, windows);
    std::vector<std::string> faults;
    CheckFunctions(*root, windows, faults);
    CheckCreateBlocks(*root, windows, faults, "");
    return faults;
}
