// Catches the engine's internal-error boxes while some code runs: each box
// is read and closed, so no test waits for a user.
#pragma once
#include <functional>
#include <string>
#include <vector>

// The texts of the "Velmora" boxes shown while action ran, in order.
std::vector<std::string> CaptureInternalErrors(const std::function<void()>& action);
