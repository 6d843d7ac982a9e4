// The objects behind the handles: named items, compiled bodies, expressions.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exvoral.h"
#include "value.h"

namespace exv {

struct NativeFunction;
struct Node;
class Context;

// A named value or function: registered by the caller, or one of the library's own.
struct Item {
    int kind = GEE_ITEM_VALUE;
    Type type = Type::Number;
    std::string name;           // as registered
    std::string callbackName;
    FARPROC callback = nullptr;
    int category = GEE_CAT_ANY;
    std::vector<GEEARG> args;   // functions of the caller
    const NativeFunction* native = nullptr;
    bool deleted = false;       // no longer in its context; evaluation fails
};
using ItemPtr = std::shared_ptr<Item>;

// Where a formula text names an item or a named formula (for renames and dependencies).
struct Reference {
    int pos = 0, len = 0;
    ItemPtr item;             // a named value or function
    uint32_t formula = 0;     // or the id of a named formula that is called
};

// The compiled form of one formula text.
struct Body {
    std::unique_ptr<Node> root;
    Type type = Type::Number;
    int depth = 0;
    bool simple = false;       // a literal or one named value
    const Item* simpleItem = nullptr;
    std::vector<Reference> refs;
    ~Body();
};
using BodyPtr = std::shared_ptr<const Body>;

struct Expression {
    uint32_t id = 0;
    std::string name;
    bool generated = false;
    std::string text;
    BodyPtr body;              // null: the text does not compile now
    long brokenCode = 0;       // why it is broken (evaluation error)
    // Last known properties, kept while the expression is broken.
    Type type = Type::Number;
    bool simple = false;
    bool simpleInput = false;
    int subclass = 0;
    // Set until restored contents are compiled in dependency order.
    bool pending = false;
    // Its place in the context's list, while the context says it is known.
    mutable size_t ordinal = 0;
};

// Evaluation state of one request.
struct EvalEnv {
    Context* ctx;
    HEC hec;
    HEXP hexp;
    long error = 0;
    bool fail(long code) {
        if (!error) error = code;
        return false;
    }
};

struct Node {
    Type type = Type::Number;
    virtual ~Node() = default;
    virtual bool eval(EvalEnv& env, Value& out) const = 0;
    // A NULL literal takes the type of the place it stands in.
    virtual bool isNullLiteral() const { return false; }
    virtual bool isLiteral() const { return false; }
};
using NodePtr = std::unique_ptr<Node>;

inline HEC toHec(uint32_t id) { return reinterpret_cast<HEC>(static_cast<UINT_PTR>(id)); }
inline HEXP toHexp(uint32_t id) { return reinterpret_cast<HEXP>(static_cast<UINT_PTR>(id)); }
inline uint32_t idOf(const void* handle) {
    const UINT_PTR v = reinterpret_cast<UINT_PTR>(handle);
    return v > 0xFFFFFFFFu ? 0 : static_cast<uint32_t>(v);
}

}  // namespace exv
