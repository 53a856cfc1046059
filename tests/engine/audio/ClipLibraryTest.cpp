/*
 * Checks which clip names are accepted, then loads generated clips to see that repeated requests
 * share one clip, that long clips are streamed, and that a failed name is logged once.
 */
#include "engine/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/audio/AudioTestClips.h"

namespace engine {
namespace {

// A dot within a part is fine, as in "mfx-menu.v2", but a part that is empty, "." or ".." is
// refused, as are a leading slash, spaces and backslashes.
TEST(ClipLibrary, NamesStayInsideTheFolder) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"sfx_claim", true},
        {"music/mfx-menu.v2", true},
        {"", false},
        {"../secret", false},
        {"a/../../b", false},
        {"/etc/passwd", false},
        {"a//b", false},
        {"a/./b", false},
        {"trailing/", false},
        {"with space", false},
        {"back\\slash", false},
        {"..", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ClipLibrary::isValidName(c.name), c.valid) << c.name;
}

TEST(ClipLibrary, LoadsOnceAndReportsAMissingClipOnce) {
    testing::AudioTestClips clips;
    clips.sine("short", 440, 0.25);
    // Measured from the threshold itself, so the clip stays on the streaming side if that constant
    // changes.
    clips.sine("long", 220, AudioClip::kStreamAboveSeconds + 0.5, 2);
    ClipLibrary library(clips.dir());
    log::Capture log;

    auto shortClip = library.get("short");
    ASSERT_TRUE(shortClip);
    EXPECT_EQ(library.get("short"), shortClip);
    EXPECT_EQ(shortClip->channels(), 1);
    EXPECT_NEAR(shortClip->length(), 0.25f, 1e-4f);
    EXPECT_FALSE(shortClip->streamed());
    // One sample per frame holds because the clip is mono.
    EXPECT_EQ(shortClip->samples().size(), shortClip->frames());

    auto longClip = library.get("long");
    ASSERT_TRUE(longClip);
    EXPECT_TRUE(longClip->streamed());
    EXPECT_TRUE(longClip->samples().empty());
    EXPECT_TRUE(log.lines().empty());

    EXPECT_FALSE(library.get("nope"));
    // The repeat still returns null but adds no second line to the log.
    EXPECT_FALSE(library.get("nope"));
    EXPECT_FALSE(library.get("../short"));
    EXPECT_EQ(log.count("nope"), 1u);
    EXPECT_EQ(log.count("../short"), 1u);
}

}  // namespace
}  // namespace engine
