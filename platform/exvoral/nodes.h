// The compiled form: a tree of typed nodes, each evaluating into a Value.
#pragma once
#include <vector>

#include "model.h"

namespace exv {

struct NativeFunction;

enum class Op { Add, Sub, Mul, Div, Eq, Ne, Lt, Le, Gt, Ge, And, Or };

NodePtr makeLiteral(const Value& v);
NodePtr makeNull(Type t);
NodePtr makeValueRef(ItemPtr item);
NodePtr makeFormulaCall(uint32_t formula, Type type);
NodePtr makeNegate(NodePtr operand);
NodePtr makeNot(NodePtr operand);
// Add/Sub/Mul/Div on number or date cells; the caller has checked the types.
NodePtr makeArithmetic(Op op, Type result, NodePtr l, NodePtr r);
// Joins the texts of two values of any type.
NodePtr makeJoin(NodePtr l, NodePtr r);
NodePtr makeCompare(Op op, NodePtr l, NodePtr r);
NodePtr makeLogic(Op op, NodePtr l, NodePtr r);
NodePtr makeIf(Type result, NodePtr cond, NodePtr a, NodePtr b);
NodePtr makeNativeCall(const NativeFunction* fn, Type result, std::vector<NodePtr> args);
// A function of the caller: by-reference arguments carry their item instead of a node.
NodePtr makeHostCall(ItemPtr fn, std::vector<NodePtr> args, std::vector<ItemPtr> refs);

// The value of a literal node (for folding a sign into a number literal).
const Value* literalValue(const Node* n);

// Callbacks of the caller (host.cpp).
bool callHostValue(EvalEnv& env, const Item& item, Value& out);
bool callHostFunction(EvalEnv& env, const Item& item, void** argv, Value& out);

// Number results of comparisons and logic.
void setTruth(Value& out, bool v);
bool isTrue(const Value& v);

}  // namespace exv
