#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The tests run with the driver's null output, which opens as the default device.
TEST(AudioDevice, FallsBackFromAMissingDeviceToTheDefaultWithOneLine) {
    log::Capture log;
    AudioDevice device;
    EXPECT_EQ(device.openWithFallback("no such device"), AudioDevice::Kind::Playback);
    EXPECT_TRUE(device.makeCurrent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("'no such device'"));
    device.close();
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.makeCurrent());
}

// Without any usable driver even the default device fails; the game goes on with a loopback
// device whose output nobody hears. OpenAL reads its driver list once per process, so this
// runs in a fresh process.
TEST(AudioDeviceDeathTest, WithoutADriverFallsBackToTheNullOutput) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            log::Capture log;
            AudioDevice device;
            const bool ok = device.openWithFallback("") == AudioDevice::Kind::Loopback &&
                            log.lines().size() == 1 && log.contains("null output");
            std::exit(ok ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST(AudioDevice, RenderFillsSilenceWithoutALoopbackDevice) {
    AudioDevice device;
    std::vector<float> out(64, 1.0f);
    device.render(out);
    EXPECT_EQ(out, std::vector<float>(64, 0.0f));
}

TEST(AudioDevice, PausesAndResumesFromAnotherThreadAndRefusesWithoutADevice) {
    AudioDevice none;
    EXPECT_FALSE(none.pause());
    AudioDevice device;
    ASSERT_EQ(device.openWithFallback(""), AudioDevice::Kind::Playback);
    bool paused = false, resumed = false;
    std::thread([&] {
        paused = device.pause();
        resumed = paused && device.paused() && device.resume();
    }).join();
    EXPECT_TRUE(paused);
    EXPECT_TRUE(resumed);
    EXPECT_FALSE(device.paused());
}

}  // namespace
}  // namespace engine
