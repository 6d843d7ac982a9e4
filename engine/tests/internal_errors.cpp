/*
 * Keeps the text of each box captioned Velmora, in order, and drops the rest.
 */
#include "internal_errors.h"

#include "engine_fixture.h"

std::vector<std::string> CaptureInternalErrors(const std::function<void()>& action) {
    std::vector<std::string> texts;
    for (const Box& box : WatchBoxes(action))
        if (box.caption == "Velmora") texts.push_back(box.text);
    return texts;
}
