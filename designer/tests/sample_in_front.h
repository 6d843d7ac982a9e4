// The sample report in design, in a host frame in front of every other window, where the
// real mouse and keys reach it; Open makes it (again, once the last one is closed).
#pragma once
#include <gtest/gtest.h>

#include "designer_fixture.h"
#include "plxinst.h"

namespace dsntest {

class SampleInFront : public ::testing::Test {
protected:
    void Open() {
        ASSERT_NE(Library(), nullptr);
        design = SampleInDesign(frame.hwnd(), 760, 560);
        ASSERT_NE(design, nullptr);
        SetWindowPos(frame.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(frame.hwnd());
        engine = EngineOf(design);
        canvas = GetDlgItem(design, CANVAS_ID);
    }
    void TearDown() override {
        if (IsWindow(design)) DestroyWindow(design);
        Pump();
    }
    HostFrame frame;
    HWND design = nullptr, engine = nullptr, canvas = nullptr;
};

}  // namespace dsntest
