/*
 * Evaluates compiled formulas as a tree of nodes. A parent calls eval on its operands, which write
 * into a Value and return true, or record a code in EvalEnv and return false; the parent then
 * stops and passes the failure up. Leaves supply literals, values from the caller's callbacks and
 * the results of other named formulas. The node types are private to this code, so trees are built
 * through the make functions, which take over their operands. Types are fixed when a node is
 * built, and eval relies on operands that fit them.
 */
#include "nodes.h"

#include <array>
#include <cstring>

#include "context.h"
#include "functions.h"
#include "numcore.h"

namespace exv {

namespace {

// Sizes both argument arrays in HostCall, whose loop stops at this count.
constexpr int kMaxHostArgs = 8;

struct Literal : Node {
    Value v;
    explicit Literal(const Value& value) : v(value) { type = v.type; }
    bool eval(EvalEnv&, Value& out) const override {
        out.type = v.type;
        // Writes just the member that the type uses. The other may keep older contents, so readers
        // of a Value must go by its type.
        if (v.type == Type::String) out.text = v.text;
        else std::memcpy(out.cell, v.cell, 13);
        return true;
    }
    bool isLiteral() const override { return true; }
};

// Starts with Node's default type; the type it holds at evaluation decides which kind of null
// comes out.
struct NullLiteral : Node {
    bool eval(EvalEnv&, Value& out) const override {
        out.setNull(type);
        return true;
    }
    bool isNullLiteral() const override { return true; }
    bool isLiteral() const override { return true; }
};

// The shared pointer keeps the item's memory valid after it leaves its context, and the deleted
// flag is what makes evaluation fail from then on.
struct ValueRef : Node {
    ItemPtr item;
    explicit ValueRef(ItemPtr i) : item(std::move(i)) { type = item->type; }
    bool eval(EvalEnv& env, Value& out) const override {
        if (item->deleted) return env.fail(GEE_ERR_ITEM_DELETED);
        return callHostValue(env, *item, out);
    }
};

// Holds the formula's id and looks it up at each evaluation, so a changed body takes effect
// without rebuilding this node.
struct FormulaCall : Node {
    uint32_t formula;
    FormulaCall(uint32_t f, Type t) : formula(f) { type = t; }
    bool eval(EvalEnv& env, Value& out) const override {
        const Expression* e = env.ctx->find(toHexp(formula));
        if (!e) return env.fail(GEE_ERR_ITEM_DELETED);
        const BodyPtr body = e->body;  // keeps it alive while it runs
        // A formula without a body passes on the code of its own failure, or the general one if it
        // has none.
        if (!body) return env.fail(e->brokenCode ? e->brokenCode : long{GEE_ERR_BROKEN});
        // The type may have changed since the calling formula was compiled. Going on would let the
        // parent read a text as a cell, or the reverse.
        if (body->type != type) return env.fail(GEE_ERR_BROKEN);
        return body->root->eval(env, out);
    }
};

struct Negate : Node {
    NodePtr operand;
    explicit Negate(NodePtr o) : operand(std::move(o)) { type = Type::Number; }
    bool eval(EvalEnv& env, Value& out) const override {
        if (!operand->eval(env, out)) return false;
        out.type = Type::Number;
        // Null stays null; there are no number bytes to subtract.
        if (out.cell[0] == 0) return true;
        static const uint8_t zero[4] = {0x80, 0, 0, 0};
        // Computes 0 - x in place, so it relies on numaddsub accepting a result buffer that is
        // also its second operand.
        out.cell[0] = static_cast<uint8_t>(numaddsub(out.cell + 1, zero, 4, out.cell + 1, out.cell[0], true));
        return true;
    }
};

struct Not : Node {
    NodePtr operand;
    explicit Not(NodePtr o) : operand(std::move(o)) { type = Type::Number; }
    bool eval(EvalEnv& env, Value& out) const override {
        if (!operand->eval(env, out)) return false;
        // Null counts as false, so NOT NULL gives 1 rather than null.
        setTruth(out, !isTrue(out));
        return true;
    }
};

struct Arithmetic : Node {
    Op op;
    NodePtr l, r;
    Arithmetic(Op o, Type t, NodePtr a, NodePtr b) : op(o), l(std::move(a)), r(std::move(b)) { type = t; }
    bool eval(EvalEnv& env, Value& out) const override {
        // The left operand is evaluated straight into out and just the right one needs a Value of
        // its own. The operations below therefore write over their left operand.
        Value b;
        if (!l->eval(env, out) || !r->eval(env, b)) return false;
        out.type = type;
        // Null on either side gives null. This comes before the division, so NULL / 0 is null
        // while 5 / 0 is an error.
        if (out.cell[0] == 0 || b.cell[0] == 0) {
            out.cell[0] = 0;
            return true;
        }
        uint8_t* d = out.cell + 1;
        const uint8_t* a = out.cell + 1;
        const int alen = out.cell[0];
        int32_t len;
        switch (op) {
        case Op::Add: len = numaddsub(d, a, alen, b.cell + 1, b.cell[0], false); break;
        case Op::Sub: len = numaddsub(d, a, alen, b.cell + 1, b.cell[0], true); break;
        case Op::Mul: len = nummul(d, a, alen, b.cell + 1, b.cell[0]); break;
        // Division, and the branch that any other operator would fall into.
        default:
            if (cellIsZero(b.cell)) return env.fail(GEE_ERR_DIVIDE_BY_ZERO);
            len = numdiv(d, a, alen, b.cell + 1, b.cell[0]);
            break;
        }
        out.cell[0] = static_cast<uint8_t>(len);
        return true;
    }
};

struct Join : Node {
    NodePtr l, r;
    Join(NodePtr a, NodePtr b) : l(std::move(a)), r(std::move(b)) { type = Type::String; }
    bool eval(EvalEnv& env, Value& out) const override {
        Value a, b;
        if (!l->eval(env, a) || !r->eval(env, b)) return false;
        // A text is moved, as a is not used again; other types are first turned into text.
        std::string s = a.type == Type::String ? std::move(a.text) : valueText(a);
        s += b.type == Type::String ? b.text : valueText(b);
        out.setString(std::move(s));
        return true;
    }
};

struct Compare : Node {
    Op op;
    NodePtr l, r;
    Compare(Op o, NodePtr a, NodePtr b) : op(o), l(std::move(a)), r(std::move(b)) { type = Type::Number; }
    bool eval(EvalEnv& env, Value& out) const override {
        Value a, b;
        if (!l->eval(env, a) || !r->eval(env, b)) return false;
        // Just the sign of the result matters, and 0 means equal. How nulls compare is up to
        // compareValues; the node itself answers 1 or 0, not null.
        const int c = compareValues(a, b);
        bool v;
        switch (op) {
        case Op::Eq: v = c == 0; break;
        case Op::Ne: v = c != 0; break;
        case Op::Lt: v = c < 0; break;
        case Op::Le: v = c <= 0; break;
        case Op::Gt: v = c > 0; break;
        default: v = c >= 0; break;
        }
        setTruth(out, v);
        return true;
    }
};

struct Logic : Node {
    Op op;
    NodePtr l, r;
    Logic(Op o, NodePtr a, NodePtr b) : op(o), l(std::move(a)), r(std::move(b)) { type = Type::Number; }
    bool eval(EvalEnv& env, Value& out) const override {
        if (!l->eval(env, out)) return false;
        const bool left = isTrue(out);
        // The right side only runs when it can change the result.
        if (op == Op::And ? !left : left) {
            // A false left side settles AND and a true one settles OR, so the result equals the
            // left side.
            setTruth(out, left);
            return true;
        }
        if (!r->eval(env, out)) return false;
        // Reduces the right side to 1 or 0, so 5 AND 3 gives 1, not 3.
        setTruth(out, isTrue(out));
        return true;
    }
};

struct If : Node {
    NodePtr cond, a, b;
    If(Type t, NodePtr c, NodePtr x, NodePtr y) : cond(std::move(c)), a(std::move(x)), b(std::move(y)) { type = t; }
    bool eval(EvalEnv& env, Value& out) const override {
        if (!cond->eval(env, out)) return false;
        // Runs the chosen branch only, writing over the condition in out. In If(x = 0, 0, 10 / x)
        // a zero x does not reach the division.
        const bool ok = (isTrue(out) ? a : b)->eval(env, out);
        out.type = type;
        return ok;
    }
};

struct NativeCall : Node {
    const NativeFunction* fn;
    std::vector<NodePtr> args;
    NativeCall(const NativeFunction* f, Type t, std::vector<NodePtr> a) : fn(f), args(std::move(a)) { type = t; }
    bool eval(EvalEnv& env, Value& out) const override {
        // One slot for each entry of NativeFunction::args. The loop does not check the bound, so
        // the compiler must not pass more arguments.
        std::array<Value, 3> v;
        const int n = static_cast<int>(args.size());
        for (int i = 0; i < n; ++i)
            if (!args[i]->eval(env, v[i])) return false;
        long error = 0;
        // A function that fails without setting a code is reported as a bad value.
        if (!fn->fn(v.data(), n, out, error)) return env.fail(error ? error : long{GEE_ERR_BAD_VALUE});
        // Sets the type known at compile time, whatever type the function left in out.
        out.type = type;
        return true;
    }
};

// Calls a function of the caller. args and refs run in parallel: a set refs entry passes the
// item's name, otherwise the argument is evaluated and its value passed. refs must be at least as
// long as args.
struct HostCall : Node {
    ItemPtr fn;
    std::vector<NodePtr> args;
    std::vector<ItemPtr> refs;
    HostCall(ItemPtr f, std::vector<NodePtr> a, std::vector<ItemPtr> r)
        : fn(std::move(f)), args(std::move(a)), refs(std::move(r)) {
        type = fn->type;
    }
    bool eval(EvalEnv& env, Value& out) const override {
        if (fn->deleted) return env.fail(GEE_ERR_ITEM_DELETED);
        // argv points into these values, so they must stay in place until the callback returns.
        std::array<Value, kMaxHostArgs> v;
        void* argv[kMaxHostArgs] = {};
        const size_t n = args.size();
        for (size_t i = 0; i < n && i < kMaxHostArgs; ++i) {
            if (refs[i]) {
                if (refs[i]->deleted) return env.fail(GEE_ERR_ITEM_DELETED);
                argv[i] = const_cast<char*>(refs[i]->name.c_str());
            } else if (args[i]) {
                if (!args[i]->eval(env, v[i])) return false;
                // A text goes over as a zero-terminated string, any other type as its 13-byte cell
                // with the length first. An argument with neither a reference nor a node stays a
                // null pointer.
                argv[i] = v[i].type == Type::String ? static_cast<void*>(const_cast<char*>(v[i].text.c_str()))
                                                    : static_cast<void*>(v[i].cell);
            }
        }
        return callHostFunction(env, *fn, argv, out);
    }
};

}  // namespace

void setTruth(Value& out, bool v) {
    // Ready number cells for 1 and 0, each with length 4 in the first byte.
    static const uint8_t one[13] = {4, 0xC1, 1, 0, 0};
    static const uint8_t zero[13] = {4, 0x80, 0, 0, 0};
    out.type = Type::Number;
    std::memcpy(out.cell, v ? one : zero, 13);
}

bool isTrue(const Value& v) {
    // Any text but the empty one is true, even '0'. Numbers and dates are true when neither null
    // nor zero.
    if (v.type == Type::String) return !v.text.empty();
    return v.cell[0] != 0 && !cellIsZero(v.cell);
}

NodePtr makeLiteral(const Value& v) { return std::make_unique<Literal>(v); }

NodePtr makeNull(Type t) {
    auto n = std::make_unique<NullLiteral>();
    n->type = t;
    return n;
}

NodePtr makeValueRef(ItemPtr item) { return std::make_unique<ValueRef>(std::move(item)); }
NodePtr makeFormulaCall(uint32_t formula, Type type) { return std::make_unique<FormulaCall>(formula, type); }
NodePtr makeNegate(NodePtr operand) { return std::make_unique<Negate>(std::move(operand)); }
NodePtr makeNot(NodePtr operand) { return std::make_unique<Not>(std::move(operand)); }
NodePtr makeArithmetic(Op op, Type result, NodePtr l, NodePtr r) {
    return std::make_unique<Arithmetic>(op, result, std::move(l), std::move(r));
}
NodePtr makeJoin(NodePtr l, NodePtr r) { return std::make_unique<Join>(std::move(l), std::move(r)); }
NodePtr makeCompare(Op op, NodePtr l, NodePtr r) { return std::make_unique<Compare>(op, std::move(l), std::move(r)); }
NodePtr makeLogic(Op op, NodePtr l, NodePtr r) { return std::make_unique<Logic>(op, std::move(l), std::move(r)); }
// a is the branch for a true condition, b for a false one.
NodePtr makeIf(Type result, NodePtr cond, NodePtr a, NodePtr b) {
    return std::make_unique<If>(result, std::move(cond), std::move(a), std::move(b));
}
// The node keeps the table pointer without owning it, and the entry must have a function. If has
// none and goes through makeIf.
NodePtr makeNativeCall(const NativeFunction* fn, Type result, std::vector<NodePtr> args) {
    return std::make_unique<NativeCall>(fn, result, std::move(args));
}
NodePtr makeHostCall(ItemPtr fn, std::vector<NodePtr> args, std::vector<ItemPtr> refs) {
    return std::make_unique<HostCall>(std::move(fn), std::move(args), std::move(refs));
}

// Gives null for a NULL literal as well, although its isLiteral is true, and for a null node. The
// result points into the node and is valid as long as the node lives.
const Value* literalValue(const Node* n) {
    const auto* l = dynamic_cast<const Literal*>(n);
    return l ? &l->v : nullptr;
}

}  // namespace exv
