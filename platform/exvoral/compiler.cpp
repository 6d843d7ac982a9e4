/*
 * Turns the text of a formula into a Body: a tree of nodes with its result type, its depth and the
 * references it makes. The Parser descends recursively, one method for each level of precedence,
 * and checks types while it builds the nodes, so there is no second pass. Names are looked up in
 * the Context during the parse, so the values, functions and formulas a text uses must already be
 * there. An error is thrown from any depth as a ParseFailure with its span, and compileText turns
 * it into a GEEERROR and a null body.
 */
#include "compiler.h"

#include <algorithm>
#include <unordered_set>

#include "context.h"
#include "functions.h"
#include "lexer.h"
#include "nodes.h"
#include "numcore.h"

namespace exv {

namespace {

struct ParseFailure {
    GEEERROR error;
};

// One parsed part of the text with its span.
struct Parsed {
    NodePtr node;
    // Character offsets into the text, end being one past the last character. Errors about an
    // operand use them to mark the whole part.
    int start = 0, end = 0;
    // Height of the node tree, 1 for a leaf.
    int depth = 1;
    Item* bareItem = nullptr;  // the part is the bare name of a named value
    bool plain = false;        // a bare literal (a signed number included) or name
};

bool isNullPart(const Parsed& p) { return p.node->isNullLiteral(); }

// A NULL literal takes the type of the place it stands in.
void settle(Parsed& p, Type t) {
    // Parts other than NULL stay as they are, so callers still have to compare the type
    // afterwards.
    if (isNullPart(p)) p.node->type = t;
}

bool isZeroLiteral(const Parsed& p) {
    // Both 0 and (0) count, since parentheses hand on the same node.
    const Value* v = literalValue(p.node.get());
    return v && v->type == Type::Number && cellIsZero(v->cell);
}

class Parser {
public:
    // self is the formula whose text is being replaced, or null for a new one. It serves only to
    // find circular calls.
    Parser(Context& ctx, std::string_view text, const Expression* self) : ctx_(ctx), lx_(text), self_(self) {}

    BodyPtr run() {
        if (lx_.peek().kind == Tok::End) fail(GEE_ERR_EMPTY, lx_.peek().pos, 0);
        Parsed p = parseOr();
        const Token t = lx_.next();
        if (t.kind == Tok::Error) failAt(t.error, t);
        // parseOr stops at the first token it cannot use, so the text must end here. In "1 2" the
        // 2 is the syntax error.
        if (t.kind != Tok::End) failAt(GEE_ERR_SYNTAX, t);
        auto body = std::make_shared<Body>();
        body->type = p.node->type;
        body->depth = p.depth;
        body->simple = p.plain;
        body->simpleItem = p.bareItem;
        body->refs = std::move(refs_);
        // Moved last, because the type above is read through p.node.
        body->root = std::move(p.node);
        return body;
    }

private:
    [[noreturn]] void fail(long code, int pos, int len) { throw ParseFailure{{pos, len, code}}; }
    [[noreturn]] void failAt(long code, const Token& t) { fail(code, t.pos, t.len); }
    [[noreturn]] void failSpan(long code, int start, int end) { fail(code, start, end - start); }

    // Bounds the recursion of the parser itself, so deeply nested parentheses or signs cannot
    // exhaust the stack. A failure in between skips leave(), which does no harm because the
    // exception ends the whole parse.
    void enter(const Token& t) {
        if (++nesting_ > kMaxDepth) failAt(GEE_ERR_TOO_COMPLEX, t);
    }
    void leave() { --nesting_; }
    // Bounds the height of the tree, which grows without any nesting in the text: 1+1+1 has depth
    // 3, as each operator puts a node above the part to its left.
    int deeper(int depth, const Token& at) {
        if (depth + 1 > kMaxDepth) failAt(GEE_ERR_TOO_COMPLEX, at);
        return depth + 1;
    }
    // Where a value is due: the end of the text, an operator, a comma or ")".
    [[noreturn]] void unexpected(const Token& t) {
        if (t.kind == Tok::Error) failAt(t.error, t);
        fail(GEE_ERR_MISSING_OPERAND, t.pos, t.kind == Tok::End ? 0 : t.len);
    }

    // NULL operands first take a type from the other side, then the pair of types is checked and
    // decides the node. Two NULLs keep the Number type that parsePrimary gave them.
    Parsed binary(Op op, const Token& at, Parsed l, Parsed r) {
        const int start = l.start, end = r.end;
        const int depth = deeper(std::max(l.depth, r.depth), at);
        auto typeError = [&] { failSpan(GEE_ERR_OPERAND_TYPE, start, end); };
        const bool ln = isNullPart(l), rn = isNullPart(r);
        NodePtr node;
        switch (op) {
        case Op::Add:
        case Op::Sub: {
            // A NULL on the left becomes a date only before "- date", which then gives a number.
            // In "NULL + date" it becomes a number and the sum is a date.
            if (ln && !rn) settle(l, op == Op::Sub && r.node->type == Type::Date ? Type::Date : r.node->type == Type::String ? Type::String : Type::Number);
            // After a date the NULL counts as a number, so "date - NULL" stays a date.
            if (rn && !ln) settle(r, l.node->type == Type::String ? Type::String : Type::Number);
            const Type a = l.node->type, b = r.node->type;
            Type result;
            if (a == Type::Number && b == Type::Number) result = Type::Number;
            else if (a == Type::Date && b == Type::Number) result = Type::Date;
            else if (op == Op::Add && a == Type::Number && b == Type::Date) result = Type::Date;
            else if (op == Op::Sub && a == Type::Date && b == Type::Date) result = Type::Number;
            else if (op == Op::Add && a == Type::String && b == Type::String) {
                // "+" joins only when both sides are strings. A string with a number is a type
                // error here, while "&" accepts it.
                node = makeJoin(std::move(l.node), std::move(r.node));
                break;
            } else typeError();
            node = makeArithmetic(op, result, std::move(l.node), std::move(r.node));
            break;
        }
        case Op::Mul:
        case Op::Div:
            settle(l, Type::Number);
            settle(r, Type::Number);
            if (l.node->type != Type::Number || r.node->type != Type::Number) typeError();
            // Only a divisor written as a literal can be refused now; other divisors are known
            // when the formula is evaluated.
            if (op == Op::Div && isZeroLiteral(r)) failSpan(GEE_ERR_DIVIDE_BY_ZERO, r.start, r.end);
            node = makeArithmetic(op, Type::Number, std::move(l.node), std::move(r.node));
            break;
        case Op::And:
        case Op::Or:
            settle(l, Type::Number);
            settle(r, Type::Number);
            if (l.node->type != Type::Number || r.node->type != Type::Number) typeError();
            node = makeLogic(op, std::move(l.node), std::move(r.node));
            break;
        default:  // comparisons
            // NULL takes the type of the other side, so it can be compared with a number, a date
            // or a string.
            if (ln && !rn) settle(l, r.node->type);
            if (rn && !ln) settle(r, l.node->type);
            if (l.node->type != r.node->type) typeError();
            node = makeCompare(op, std::move(l.node), std::move(r.node));
            break;
        }
        return {std::move(node), start, end, depth, nullptr};
    }

    // Lowest level. From here down the operators bind ever tighter: OR, AND, NOT, comparisons,
    // "&", "+" and "-", "*" and "/", then signs. The loop on each binary level groups from the
    // left, so a - b - c is (a - b) - c.
    Parsed parseOr() {
        Parsed l = parseAnd();
        while (lx_.peek().kind == Tok::Or) {
            // The operator is taken in a statement of its own, so it is off the lexer before the
            // right side is parsed. The order in which a call's arguments are evaluated is not
            // fixed.
            const Token t = lx_.next();
            l = binary(Op::Or, t, std::move(l), parseAnd());
        }
        return l;
    }

    Parsed parseAnd() {
        Parsed l = parseNot();
        while (lx_.peek().kind == Tok::And) {
            const Token t = lx_.next();
            l = binary(Op::And, t, std::move(l), parseNot());
        }
        return l;
    }

    Parsed parseNot() {
        // NOT stands above the comparisons, so NOT a = b means NOT (a = b).
        if (lx_.peek().kind != Tok::Not) return parseCompare();
        const Token t = lx_.next();
        enter(t);
        Parsed p = parseNot();
        leave();
        settle(p, Type::Number);
        if (p.node->type != Type::Number) failSpan(GEE_ERR_OPERAND_TYPE, t.pos, p.end);
        return {makeNot(std::move(p.node)), t.pos, p.end, deeper(p.depth, t), nullptr};
    }

    Parsed parseCompare() {
        Parsed l = parseJoin();
        for (;;) {
            Op op;
            switch (lx_.peek().kind) {
            case Tok::Eq: op = Op::Eq; break;
            case Tok::Ne: op = Op::Ne; break;
            case Tok::Lt: op = Op::Lt; break;
            case Tok::Le: op = Op::Le; break;
            case Tok::Gt: op = Op::Gt; break;
            case Tok::Ge: op = Op::Ge; break;
            default: return l;
            }
            const Token t = lx_.next();
            // Comparisons can be chained: a < b < c compares the result of a < b with c.
            l = binary(op, t, std::move(l), parseJoin());
        }
    }

    // Operands are not type-checked or settled here, unlike in binary. "&" binds looser than "+",
    // so 1 + 2 & 3 joins the sum with 3.
    Parsed parseJoin() {
        Parsed l = parseAdd();
        while (lx_.peek().kind == Tok::Amp) {
            const Token t = lx_.next();
            Parsed r = parseAdd();
            const int depth = deeper(std::max(l.depth, r.depth), t);
            const int start = l.start, end = r.end;
            l = {makeJoin(std::move(l.node), std::move(r.node)), start, end, depth, nullptr};
        }
        return l;
    }

    Parsed parseAdd() {
        Parsed l = parseMul();
        while (lx_.peek().kind == Tok::Plus || lx_.peek().kind == Tok::Minus) {
            const Token t = lx_.next();
            l = binary(t.kind == Tok::Plus ? Op::Add : Op::Sub, t, std::move(l), parseMul());
        }
        return l;
    }

    Parsed parseMul() {
        Parsed l = parseUnary();
        while (lx_.peek().kind == Tok::Star || lx_.peek().kind == Tok::Slash) {
            const Token t = lx_.next();
            l = binary(t.kind == Tok::Star ? Op::Mul : Op::Div, t, std::move(l), parseUnary());
        }
        return l;
    }

    Parsed parseUnary() {
        const Tok k = lx_.peek().kind;
        if (k != Tok::Minus && k != Tok::Plus) return parsePrimary();
        const Token t = lx_.next();
        enter(t);
        // Calls itself so that signs can be repeated, as in --5. Signs bind tighter than "*".
        Parsed p = parseUnary();
        leave();
        settle(p, Type::Number);
        if (p.node->type != Type::Number) failSpan(GEE_ERR_OPERAND_TYPE, t.pos, p.end);
        p.start = t.pos;
        // A signed name is a computed value and can no longer be passed by reference.
        p.bareItem = nullptr;
        const Value* v = literalValue(p.node.get());
        // -5 stays plain. -A does not, because it is no literal, nor does -(5), because the
        // parentheses have already cleared the flag.
        p.plain = p.plain && v && v->cell[0] != 0;  // a signed number literal stays plain
        if (k == Tok::Plus) return p;
        if (v && v->cell[0] != 0) {
            // The sign is worked into the literal, so no node is added and the depth stays the
            // same. The result goes into a copy, as v still points into the node that is replaced
            // below. numaddsub writes behind the length byte and returns the new length.
            Value n = *v;
            static const uint8_t zero[4] = {0x80, 0, 0, 0};
            n.cell[0] = static_cast<uint8_t>(numaddsub(n.cell + 1, zero, 4, v->cell + 1, v->cell[0], true));
            p.node = makeLiteral(n);
            return p;
        }
        p.depth = deeper(p.depth, t);
        p.node = makeNegate(std::move(p.node));
        return p;
    }

    Parsed parsePrimary() {
        Token t = lx_.next();
        // Taken now because the token's text may be moved away below.
        const int end = t.pos + t.len;
        Value v;
        switch (t.kind) {
        case Tok::Number:
        case Tok::Date:
            v.type = t.kind == Tok::Number ? Type::Number : Type::Date;
            std::copy(t.cell, t.cell + 13, v.cell);
            return {makeLiteral(v), t.pos, end, 1, nullptr, true};
        case Tok::String:
            v.setString(std::move(t.text));
            return {makeLiteral(v), t.pos, end, 1, nullptr, true};
        // Number is only the starting type; settle changes it where the place asks for another.
        case Tok::Null: return {makeNull(Type::Number), t.pos, end, 1, nullptr, true};
        case Tok::LParen: {
            enter(t);
            Parsed p = parseOr();
            const Token close = lx_.next();
            if (close.kind == Tok::Error) failAt(close.error, close);
            if (close.kind != Tok::RParen)
                fail(GEE_ERR_MISSING_PAREN, close.pos, close.kind == Tok::End ? 0 : close.len);
            leave();
            p.start = t.pos;
            p.end = close.pos + close.len;
            // A name in parentheses is no longer bare, so F((A)) cannot fill a by-reference
            // argument. The depth stays, since parentheses add no node.
            p.bareItem = nullptr;
            p.plain = false;
            return p;
        }
        case Tok::Name:
            // The parenthesis alone decides between a call and a value, so a value and a formula
            // of the same name do not clash.
            if (lx_.peek().kind == Tok::LParen) return parseCall(std::move(t));
            return valueRef(t);
        default: unexpected(t);
        }
    }

    Parsed valueRef(const Token& t) {
        Item* item = ctx_.findValue(t.text);
        if (!item) failAt(GEE_ERR_UNKNOWN_NAME, t);
        ItemPtr p = ctx_.valuePtr(item);
        // A formula id of 0 marks a reference to an item. The reference and the node hold the same
        // ItemPtr.
        refs_.push_back({t.pos, t.len, p, 0});
        return {makeValueRef(std::move(p)), t.pos, t.pos + t.len, 1, item, true};
    }

    Parsed parseCall(Token name) {
        const Token open = lx_.next();
        enter(open);
        std::vector<Parsed> args;
        Token close = lx_.peek();
        if (close.kind == Tok::RParen) {
            close = lx_.next();
        } else {
            for (;;) {
                // After a comma another argument is due: in F(1,) parsePrimary meets ")" and
                // reports a missing operand.
                args.push_back(parseOr());
                close = lx_.next();
                if (close.kind == Tok::Comma) continue;
                if (close.kind == Tok::RParen) break;
                if (close.kind == Tok::Error) failAt(close.error, close);
                fail(GEE_ERR_MISSING_PAREN, close.pos, close.kind == Tok::End ? 0 : close.len);
            }
        }
        leave();
        const int start = name.pos, end = close.pos + close.len;
        int depth = 0;
        for (const Parsed& a : args) depth = std::max(depth, a.depth);
        // A call without arguments has depth 1. F(1, A + B) has 3, one more than its deepest
        // argument.
        depth = deeper(depth, name);

        // Functions are looked up first, so a function hides a named formula of the same name.
        if (Item* fn = ctx_.findFunction(name.text)) {
            ItemPtr p = ctx_.functionPtr(fn);
            refs_.push_back({name.pos, name.len, p, 0});
            NodePtr node = fn->native ? nativeCall(*fn->native, args, start, end) : hostCall(p, args, start, end);
            return {std::move(node), start, end, depth, nullptr};
        }
        Expression* f = ctx_.findByName(name.text);
        if (!f || f->generated) failAt(GEE_ERR_UNKNOWN_FUNCTION, name);
        // Named formulas take no arguments; the error marks everything from the first argument to
        // the last.
        if (!args.empty()) failSpan(GEE_ERR_ARG_COUNT, args.front().start, args.back().end);
        // Restored formulas compile callees first; one still waiting is part of a cycle.
        if (f == self_ || f->pending) failAt(GEE_ERR_CIRCULAR, name);
        // Finds the indirect case: if B already calls A, then A may not call B. A new formula has
        // no self and needs no test, since nothing can call it yet.
        if (self_ && reaches(f, self_)) failAt(GEE_ERR_CIRCULAR, name);
        // A formula without a body still has its recorded type, so its callers can be
        // type-checked.
        const Type type = f->body ? f->body->type : f->type;
        // The callee's tree counts as part of this one: calling a formula of depth 5 gives at
        // least 6. This keeps a chain of formulas under the same limit as a single text.
        if (f->body) depth = deeper(std::max(depth, f->body->depth), name);
        refs_.push_back({name.pos, name.len, nullptr, f->id});
        return {makeFormulaCall(f->id, type), start, end, depth, nullptr};
    }

    // Whether the formula from calls target, directly or through other named formulas.
    bool reaches(const Expression* from, const Expression* target) const {
        // Walks with its own list instead of recursion, so long chains of formulas do not use up
        // the stack.
        std::vector<const Expression*> todo{from};
        std::unordered_set<const Expression*> seen;
        while (!todo.empty()) {
            const Expression* e = todo.back();
            todo.pop_back();
            if (e == target) return true;
            // A formula reached by two ways is followed only once, which also ends the walk if
            // there is a loop. Without a body there are no references to follow.
            if (!seen.insert(e).second || !e->body) continue;
            for (const Reference& r : e->body->refs)
                if (r.formula)
                    if (const Expression* next = ctx_.find(toHexp(r.formula))) todo.push_back(next);
        }
        return false;
    }

    NodePtr nativeCall(const NativeFunction& fn, std::vector<Parsed>& args, int start, int end) {
        const int n = static_cast<int>(args.size());
        if (n < fn.minArgs || n > fn.maxArgs) failSpan(GEE_ERR_ARG_COUNT, start, end);
        // A first pass finds the type shared by the Same arguments, so that a NULL standing before
        // the first typed one can still take it: NULL and 'x' make both strings. If all are NULL
        // they stay numbers.
        Type same = Type::Number;
        bool haveSame = false;
        for (int i = 0; i < n; ++i) {
            if (fn.args[i] != Arg::Same || isNullPart(args[i])) continue;
            if (!haveSame) {
                same = args[i].node->type;
                haveSame = true;
            } else if (args[i].node->type != same) {
                failSpan(GEE_ERR_ARG_TYPE, args[i].start, args[i].end);
            }
        }
        // Reading args[1] relies on the function table asking for at least two arguments for Mod.
        if (std::string_view(fn.name) == "Mod" && isZeroLiteral(args[1]))
            failSpan(GEE_ERR_DIVIDE_BY_ZERO, args[1].start, args[1].end);
        std::vector<NodePtr> nodes;
        for (int i = 0; i < n; ++i) {
            Parsed& a = args[i];
            switch (fn.args[i]) {
            case Arg::Any: break;
            case Arg::Same: settle(a, same); break;
            default: {
                const Type t = fn.args[i] == Arg::Number ? Type::Number : fn.args[i] == Arg::Date ? Type::Date : Type::String;
                settle(a, t);
                if (a.node->type != t) failSpan(GEE_ERR_ARG_TYPE, a.start, a.end);
            }
            }
            nodes.push_back(std::move(a.node));
        }
        const Type result = fn.result == Arg::Same     ? same
                            : fn.result == Arg::Number ? Type::Number
                            : fn.result == Arg::Date   ? Type::Date
                                                       : Type::String;
        // An entry without a function pointer becomes an If node. Such an entry must take exactly
        // three arguments, since three are moved out here.
        if (!fn.fn) return makeIf(result, std::move(nodes[0]), std::move(nodes[1]), std::move(nodes[2]));
        return makeNativeCall(&fn, result, std::move(nodes));
    }

    NodePtr hostCall(const ItemPtr& fn, std::vector<Parsed>& args, int start, int end) {
        const int described = static_cast<int>(fn->args.size());
        // At least one argument is required if any are described, and all up to the last
        // by-reference one. With five described and the third by reference, a call may pass three
        // to five.
        int required = described > 0 ? 1 : 0;
        for (int i = 0; i < described; ++i)
            if (fn->args[i].byReference) required = std::max(required, i + 1);
        const int n = static_cast<int>(args.size());
        if (n < required || n > described) failSpan(GEE_ERR_ARG_COUNT, start, end);
        // Both lists have one slot per argument passed. A by-reference argument fills only its
        // slot in refs, any other only its slot in nodes.
        std::vector<NodePtr> nodes(n);
        std::vector<ItemPtr> refs(n);
        for (int i = 0; i < n; ++i) {
            const GEEARG& d = fn->args[i];
            Parsed& a = args[i];
            const Type want = static_cast<Type>(d.dataType);
            if (d.byReference) {
                // An expression, a literal or a name in parentheses has no bareItem and is
                // refused. The category must match too, unless the description allows any.
                const Item* item = a.bareItem;
                if (!item || (d.category != GEE_CAT_ANY && item->category != d.category))
                    failSpan(GEE_ERR_ARG_REFERENCE, a.start, a.end);
                // A date value may stand where a number is wanted by reference, but not the other
                // way round.
                if (item->type != want && !(want == Type::Number && item->type == Type::Date))
                    failSpan(GEE_ERR_ARG_TYPE, a.start, a.end);
                refs[i] = ctx_.valuePtr(item);
            } else {
                settle(a, want);
                if (a.node->type != want) failSpan(GEE_ERR_ARG_TYPE, a.start, a.end);
                nodes[i] = std::move(a.node);
            }
        }
        return makeHostCall(fn, std::move(nodes), std::move(refs));
    }

    Context& ctx_;
    Lexer lx_;
    const Expression* self_;
    // Collected in the order names are resolved, not in text order: F(A) gives A first, because a
    // call is looked up after its arguments are parsed.
    std::vector<Reference> refs_;
    int nesting_ = 0;
};

}  // namespace

// The error is reset first, so after success it reads GEE_ERR_NONE. Only ParseFailure is caught;
// others, such as running out of memory, go on to the caller.
BodyPtr compileText(Context& ctx, std::string_view text, const Expression* self, GEEERROR& error) {
    error = {0, 0, GEE_ERR_NONE};
    try {
        return Parser(ctx, text, self).run();
    } catch (const ParseFailure& f) {
        error = f.error;
        return nullptr;
    }
}

}  // namespace exv
