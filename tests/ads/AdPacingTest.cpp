/*
 * Checks when interstitials may appear, in simulated time. AdsCapping keeps a process-wide flag
 * that AdsManager::ShowInter obeys, and a shown interstitial clears it again for the length of the
 * pause; AdsShow sits in front of the manager and decides by policy which occasions ask for an ad
 * at all. The tests add these components to a test world, let it run some seconds so that ads
 * load, appear and close, and then read the flag or the state of the "inter" unit.
 */
#include <gtest/gtest.h>

#include "ads/AdsShow.h"
#include "tests/ads/AdsFixture.h"

namespace {

class AdPacingTest : public test::AdsFixture {
protected:
    AdsCapping* addCapping(int time, bool ignore = false, bool atStart = false) {
        return add<AdsCapping>("AdsCapping", [=](AdsCapping& c) {
            c.Time = time;
            c.IsIgnore = ignore;
            c.IsCappingWhenStart = atStart;
        });
    }
};

// The fixture resets the flag to false, so the true seen after one frame comes from the
// component's start. Capping() clears it at once, without waiting for a frame.
TEST_F(AdPacingTest, NothingIsAllowedUntilAPauseComponentStarts) {
    EXPECT_FALSE(AdsCapping::IsCanShowInter);
    AdsCapping* c = addCapping(5);
    EXPECT_FALSE(AdsCapping::IsCanShowInter);  // it starts in the next frame
    run(1.0 / 60.0);
    EXPECT_TRUE(AdsCapping::IsCanShowInter);
    c->Capping();
    EXPECT_FALSE(AdsCapping::IsCanShowInter);
}

TEST_F(AdPacingTest, PausesLastTheirTimeInGameTime) {
    struct Case {
        const char* name;
        int time;
        bool ignore;
        bool atStart;
        std::vector<std::pair<double, bool>> allowedAt;  // (seconds after start, allowed)
    };
    const Case cases[] = {
        {"a pause at start", 3, false, true, {{0.1, false}, {2.9, false}, {3.1, true}}},
        {"no pause at start", 3, false, false, {{0.1, true}}},
        {"ignored: no pause at start either", 3, true, true, {{0.1, true}}},
        {"zero seconds: over by the next frame", 0, false, true, {{0.05, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeWorld({});
        addCapping(c.time, c.ignore, c.atStart);
        run(1.0 / 60.0);
        double now = 0;
        // The times count from the start, so only the difference is run: for 0.1, 2.9 and 3.1 the
        // steps are 0.1, 2.8 and 0.2 seconds, which puts a check on each side of the end of a 3
        // second pause.
        for (const auto& [at, allowed] : c.allowedAt) {
            run(at - now);
            now = at;
            EXPECT_EQ(AdsCapping::IsCanShowInter, allowed) << "at " << at;
        }
    }
}

// The 2 second pause loses nothing during the 5 frozen seconds. After the thaw it runs 1.0 and
// then 1.1 seconds, 2.1 in all, so it ends although the second pause is only 1.1 seconds old: a
// later Capping() does not extend an earlier one.
TEST_F(AdPacingTest, APauseStandsStillWhileTheGameIsFrozenAndOverlappingPausesEndWithTheFirst) {
    AdsCapping* c = addCapping(2);
    run(0.1);
    c->Capping();
    world->setTimeScale(0.0);
    run(5.0);
    EXPECT_FALSE(AdsCapping::IsCanShowInter);
    world->setTimeScale(1.0);
    run(1.0);
    c->Capping();  // a second pause, one second into the first
    run(1.1);
    EXPECT_TRUE(AdsCapping::IsCanShowInter);  // the first has ended
    c->Capping();
    // Cancelling allows interstitials at once, and the 3 seconds that follow show that the
    // cancelled pause leaves nothing behind to change the flag later.
    c->ResetCapping();
    EXPECT_TRUE(AdsCapping::IsCanShowInter);
    run(3.0);
    EXPECT_TRUE(AdsCapping::IsCanShowInter);
}

// The second request comes 5 seconds after the first, far inside the 30 seconds, so it could not
// show if the first ad had started a pause.
TEST_F(AdPacingTest, IgnoringMeansShownInterstitialsAreNeverPaced) {
    AdsManager* m = addManager();
    addCapping(30, true);
    run(3.0);
    m->ShowInter();
    run(5.0);
    EXPECT_TRUE(AdsCapping::IsCanShowInter);
    m->ShowInter();
    run(0.5);
    EXPECT_EQ(mediation().unitState("inter"), sdk::mediation::LocalMediation::UnitState::Showing);
}

TEST_F(AdPacingTest, AShownInterstitialStartsAPauseThatHoldsTheNextOneBack) {
    AdsManager* m = addManager();
    addCapping(10);
    run(3.0);
    m->ShowInter();
    run(5.0);
    // An ad must be loaded here; otherwise the refusal below could come from an empty unit instead
    // of the pause. The last request comes 10.5 seconds after the first, just past the 10 second
    // pause.
    ASSERT_TRUE(m->IsInterAvailable());
    m->ShowInter();  // within the pause
    run(0.5);
    EXPECT_NE(mediation().unitState("inter"), sdk::mediation::LocalMediation::UnitState::Showing);
    run(5.0);
    m->ShowInter();
    run(0.5);
    EXPECT_EQ(mediation().unitState("inter"), sdk::mediation::LocalMediation::UnitState::Showing);
}

TEST_F(AdPacingTest, ShowPolicies) {
    using T = AdsShowType;
    // One call on AdsShow and whether it should put an ad on screen. A true watched suppresses the
    // show; direct occasions do not use it.
    struct Occasion {
        enum Kind { Direct, Event, Interspersed } kind;
        T type;  // for interspersed occasions
        bool watched;
        bool shows;
    };
    struct Case {
        const char* name;
        T policy;
        std::vector<Occasion> occasions;
    };
    const Case cases[] = {
        {"direct",
         T::Direct,
         {{Occasion::Direct, T::Direct, false, true}, {Occasion::Event, T::Direct, false, false}}},
        {"event",
         T::Event,
         {{Occasion::Event, T::Direct, true, false},
          {Occasion::Event, T::Direct, false, true},
          {Occasion::Direct, T::Direct, false, false}}},
        {"interspersed: event, then direct, then latched",
         T::Interspersed,
         {{Occasion::Interspersed, T::Event, false, true},
          {Occasion::Interspersed, T::Event, false, false},
          {Occasion::Interspersed, T::Direct, false, true},
          {Occasion::Interspersed, T::Event, false, false},
          {Occasion::Interspersed, T::Direct, false, false}}},
        {"interspersed: a direct occasion first shows nothing",
         T::Interspersed,
         {{Occasion::Interspersed, T::Direct, false, false}}},
        {"interspersed: a watched ad suppresses the show but moves on",
         T::Interspersed,
         {{Occasion::Interspersed, T::Event, true, false}, {Occasion::Interspersed, T::Direct, false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeWorld({});
        AdsManager* m = addManager();
        addCapping(0, true);  // never paced, so that each occasion can show
        AdsShow* show = add<AdsShow>("AdsShow", [&](AdsShow& s) { s.Type = c.policy; });
        run(3.0);
        // Occasions run in order on one AdsShow, because the interspersed policy remembers its
        // turn: an event shows, a second event does not, a direct occasion shows, and then nothing
        // more does.
        for (size_t i = 0; i < c.occasions.size(); ++i) {
            const auto& o = c.occasions[i];
            ASSERT_TRUE(m->IsInterAvailable());
            if (o.kind == Occasion::Direct) show->ShowInterDirect();
            if (o.kind == Occasion::Event) show->ShowInterEvent(o.watched);
            if (o.kind == Occasion::Interspersed) show->ShowInterInterspersed(o.type, o.watched);
            run(0.5);
            const bool shown =
                mediation().unitState("inter") == sdk::mediation::LocalMediation::UnitState::Showing;
            EXPECT_EQ(shown, o.shows) << "occasion " << i;
            run(5.0);  // closed and loaded again
        }
        // Once the sequence has latched, a reset must bring it back to its beginning, where an
        // event occasion shows again.
        if (c.policy == T::Interspersed && show->IsShowInterspersed()) {
            show->ResetInterspersed();
            show->ShowInterInterspersed(T::Event, false);
            run(0.5);
            EXPECT_EQ(mediation().unitState("inter"), sdk::mediation::LocalMediation::UnitState::Showing);
        }
    }
}

}  // namespace
