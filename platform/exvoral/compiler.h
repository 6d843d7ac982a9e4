// Parses a formula text against a context and builds its typed, compiled form.
#pragma once
#include <string_view>

#include "model.h"

namespace exv {

// Deepest nesting of a formula, named formulas it calls included.
constexpr int kMaxDepth = 200;

// The compiled body, or null with the error. self is the expression whose text this is
// (null for a new one): calls that would lead back to it are refused.
BodyPtr compileText(Context& ctx, std::string_view text, const Expression* self, GEEERROR& error);

}  // namespace exv
