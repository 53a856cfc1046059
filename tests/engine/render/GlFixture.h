#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/render/Screenshot.h"
#include "tests/support/TestSupport.h"

namespace test {

using engine::Image;
using engine::Platform;
using engine::PlatformOptions;

/// An offscreen window of `Width` x `Height` pixels with a GLES 3 context, shared by the tests of
/// one suite.
template <int Width, int Height>
class GlWindowTest : public ::testing::Test {
public:
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;

    static void SetUpTestSuite() {
        PlatformOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        o.targetFrameRate = 0;
        auto opened = Platform::create(o);
        ASSERT_TRUE(opened) << opened.error();
        platform_ = std::move(opened.value());
    }
    static void TearDownTestSuite() { platform_.reset(); }

protected:
    static Platform& platform() { return *platform_; }
    static Image grab() { return engine::screenshot::capture(kWidth, kHeight); }

    struct Rgb {
        int r, g, b;
        int brightness() const { return r + g + b; }
    };
    static Rgb pixel(const Image& img, int x, int y) {
        const std::uint32_t p = img.at(x, y);
        return {int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF)};
    }

    static inline std::unique_ptr<Platform> platform_;
};

/// A small offscreen window, enough for most drawing tests.
using GlTest = GlWindowTest<320, 180>;

}  // namespace test
