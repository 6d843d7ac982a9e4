// A sample application outline built through the kit's test control, the kit's dump of
// an outline, and items found by their path.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "bastrel.h"

// Classes, constants, functions with lines, a form with a nested container, and a
// class derived through another.
extern const char* const kSampleOutline;

struct OutlineFixture : testing::Test {
    HostOutline outline = 0;
    void SetUp() override { Build(kSampleOutline); }
    void TearDown() override {
        if (outline) BastrelOutlineClose(outline);
    }
    void Build(const char* text);
    std::string Dump() const;
    // The item at the path: segments separated by '/', each a type code (the first
    // child of that type) or a name (the first child of that name); "" is the
    // application item.
    HostItem Find(const std::string& path) const;
};
