#pragma once

#include "core/AppParam.h"
#include "core/MessageCenter.h"
#include "engine/Log.h"
#include "engine/Player.h"
#include "platform/NullUtils.h"
#include "platform/SDKUtils.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/SteppedEngine.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"

#include <chrono>
#include <gtest/gtest.h>

namespace mivo::test {

/// A stage on a stepped engine with the shipped packages and effect resources, the bus with a
/// recorder of the sounds and vibrations effects ask for, and a device bridge whose system
/// version the test chooses (above 23 unless told otherwise).
class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() {
        eng::LogStream::SetQuiet(true);
        tk::Packages::Clear();
        AppParam::SetScreen(1080, 2340, 0);
        stage.SetScreenSize(1080, 2340);
        stage.Attach(engine.GetPlayer());
        bridge = &engine.GetScene().CreateObject("main").AddComponent<NullUtils>();
        bridge->VersionNum_ = 30;
        SDKUtils::inst = bridge;
    }
    ~EffectsTest() override {
        SDKUtils::inst = nullptr;
        AppParam::Clear();
        tk::Packages::Clear();
    }

    /// Runs 16 ms frames.
    void Frames(int count = 1) { engine.StepFrames(std::chrono::milliseconds(16), count); }
    /// Runs frames for at least `ms` milliseconds.
    void RunFor(int ms) { Frames((ms + 15) / 16); }

    SteppedEngine engine;
    tk::Stage stage;
    MessageCenter bus;
    BusRecorder recorder{MsgID::PlayClipSound, MsgID::SetVibrator};
    NullUtils* bridge = nullptr;
};

} // namespace mivo::test
