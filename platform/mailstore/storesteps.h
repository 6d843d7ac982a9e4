// The named moments of the store's work: a file held open while a listing or a read
// reads it, each step of a send, a delete and a mark. The library that hosts load does
// nothing there (storesteps.cpp); its test build (tests/teststeps.cpp) lets a test stop a
// program at a step, kill it there, or make the step fail, so that what a program that
// dies or fails at that moment leaves is seen by another.
#pragma once

namespace mailstore {

// False when the test build was told to make this step fail.
bool Step(const char* name);

}  // namespace mailstore
