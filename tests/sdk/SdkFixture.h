#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "sdk/core/HeadlessPresenter.h"
#include "sdk/core/Runtime.h"

namespace sdk::test {

/// A temporary data folder, removed with the fixture.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("nr_sdk_test_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A runtime on a temporary folder with a wall clock the test moves.
class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override { makeRuntime(StandInConfig{}); }

    void makeRuntime(StandInConfig config) {
        runtime = std::make_shared<Runtime>(std::move(config), dir.path(), [this] { return now; });
    }

    /// Pumps the runtime frame by frame for `seconds` of real time.
    void pumpFor(double seconds, double frame = 1.0 / 60.0) {
        for (double t = 0; t < seconds - 1e-9; t += frame) runtime->pump(frame);
    }

    HeadlessPresenter& headless() { return static_cast<HeadlessPresenter&>(runtime->presenter()); }

    TempDir dir;
    std::chrono::system_clock::time_point now =
        std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000));
    std::shared_ptr<Runtime> runtime;
};

}  // namespace sdk::test
