/*
 * Lets each named step pass at once, ignoring its name.
 */
#include "storesteps.h"

namespace mailstore {

bool Step(const char*) { return true; }

}  // namespace mailstore
