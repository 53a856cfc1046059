/*
 * Plays an ad mediation SDK without a server: loads and shows take an answer from the runtime, and
 * the outcome comes back later as an event. Full-screen units go from Idle through Loading and
 * Ready to Showing and back to Idle, and one busy flag is shared by both full-screen formats.
 * Banners and MRECs live in their own map, where loading and visibility are independent; an ad is
 * presented once both are there, then replaced on a timer. Loads and creations are ignored until
 * initialize has completed.
 */
#include "sdk/mediation/LocalMediation.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/Log.h"
#include "sdk/core/Redact.h"

namespace sdk::mediation {
namespace {

constexpr std::array<const char*, 3> kNetworks = {"Lantern Exchange", "House Ads", "Nightjar Bidding"};
constexpr double kBannerRefreshSeconds = 30.0;
constexpr double kInlineRetrySeconds = 15.0;

// Formats without a case of their own draw on the interstitial answers.
Request loadRequest(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
            return Request::RewardedLoad;
        case AdFormat::Banner:
            return Request::BannerLoad;
        case AdFormat::MRec:
            return Request::MRecLoad;
        default:
            return Request::InterstitialLoad;
    }
}

// Revenue of one impression in US dollars. In random mode makeInfo multiplies it by 0.5 to 1.5, so
// a rewarded ad earns between 0.00625 and 0.01875.
double baseRevenue(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
            return 0.0125;
        case AdFormat::Interstitial:
            return 0.0062;
        case AdFormat::MRec:
            return 0.0011;
        default:
            return 0.0004;
    }
}

// Callers pass only outcomes other than Ok and Never. Fail is the connection error, and whatever
// else arrives counts as no fill.
ErrorInfo loadError(Outcome o) {
    if (o == Outcome::Fail) return {-1009, "No connection to the ad server"};
    return {204, "No fill"};
}

}  // namespace

// The lambda takes unsigned char because std::isalnum is undefined for negative values.
bool LocalMediation::isWellFormedKey(const std::string& key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '-' || c == '_';
           });
}

void LocalMediation::initialize() {
    if (starting_) return;
    if (initialized_) {
        // asking again once started reports the start again
        runtime_.deliver(lifetime_.guard([this] { initialized.emit(SdkConfiguration{"ZZ"}); }));
        return;
    }
    // A refused key leaves starting_ clear, so initialize can be called again after a good key is
    // set.
    if (!isWellFormedKey(key_)) {
        engine::log::error("[LocalMediation] SDK key {} is not a valid key: the SDK does not start",
                           redact(key_));
        return;
    }
    // Stays set when the answer below is not Ok, so later calls return at once without drawing
    // another answer.
    starting_ = true;
    const Answer a = runtime_.answers().next(Request::MediationStart);
    if (a.outcome != Outcome::Ok) return;  // a start that fails never reports
    // The flags change before the event, so a handler can load or create units right away.
    runtime_.deliverAfter(a.latency, lifetime_.guard([this] {
        initialized_ = true;
        starting_ = false;
        initialized.emit(SdkConfiguration{"ZZ"});
    }));
}

bool LocalMediation::startedOrWarn(const char* what, const std::string& adUnitId) const {
    if (initialized_) return true;
    engine::log::warn("[LocalMediation] {} for unit {} before the SDK started: ignored", what,
                      redact(adUnitId));
    return false;
}

// Describes one ad and leaves the placement empty for showFullScreen to fill in. Outside random
// mode the same format always gives the first network and the base revenue.
AdInfo LocalMediation::makeInfo(AdFormat format, const std::string& adUnitId) {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.format = std::string(formatLabel(format));
    auto& answers = runtime_.answers();
    if (answers.mode() == Mode::Random) {
        info.network = kNetworks[answers.random()() % kNetworks.size()];
        info.revenue = baseRevenue(format) * answers.uniform(0.5, 1.5);
    } else {
        info.network = kNetworks[0];
        info.revenue = baseRevenue(format);
    }
    return info;
}

void LocalMediation::loadRewardedAd(const std::string& id) {
    loadFullScreen(AdFormat::Rewarded, id);
}
void LocalMediation::loadInterstitial(const std::string& id) {
    loadFullScreen(AdFormat::Interstitial, id);
}

bool LocalMediation::isRewardedAdReady(const std::string& id) const {
    auto it = rewardedUnits_.find(id);
    return it != rewardedUnits_.end() && it->second.state == UnitState::Ready;
}
bool LocalMediation::isInterstitialReady(const std::string& id) const {
    auto it = interUnits_.find(id);
    return it != interUnits_.end() && it->second.state == UnitState::Ready;
}

void LocalMediation::showRewardedAd(const std::string& id, const std::string& placement, const std::string&) {
    showFullScreen(AdFormat::Rewarded, id, placement);
}
void LocalMediation::showInterstitial(const std::string& id, const std::string& placement,
                                      const std::string&) {
    showFullScreen(AdFormat::Interstitial, id, placement);
}

void LocalMediation::loadFullScreen(AdFormat format, const std::string& adUnitId) {
    // Counted before any check, so ignored requests show up here, while unit.loads counts only
    // loads that go ahead.
    ++loadCalls_[adUnitId];
    if (!startedOrWarn("load", adUnitId)) return;
    auto& unit = units(format)[adUnitId];
    if (unit.state != UnitState::Idle) return;  // one load at a time; a ready ad stays
    unit.state = UnitState::Loading;
    ++unit.loads;
    // The callback acts only if the unit is still Loading under this number, so an outdated answer
    // cannot touch a newer load.
    const uint64_t generation = ++unit.generation;
    const Answer a = runtime_.answers().next(loadRequest(format));
    // The unit stays Loading, so further loads of this id are ignored.
    if (a.outcome == Outcome::Never) return;
    runtime_.deliverAfter(a.latency,
                          lifetime_.guard([this, format, adUnitId, generation, outcome = a.outcome] {
                              auto& u = units(format)[adUnitId];
                              if (u.generation != generation || u.state != UnitState::Loading) return;
                              if (outcome == Outcome::Ok) {
                                  u.state = UnitState::Ready;
                                  u.info = makeInfo(format, adUnitId);
                                  // A copy, because a handler may show the ad from inside the
                                  // event, and showFullScreen then overwrites the unit's info.
                                  const AdInfo info = u.info;
                                  events(format).loaded.emit(adUnitId, info);
                              } else {
                                  // Idle again before the event, so a handler can start the next
                                  // load from inside it.
                                  u.state = UnitState::Idle;
                                  events(format).loadFailed.emit(adUnitId, loadError(outcome));
                              }
                          }));
}

void LocalMediation::showFullScreen(AdFormat format, const std::string& adUnitId,
                                    const std::string& placement) {
    auto& all = units(format);
    auto it = all.find(adUnitId);
    // Looked up with find so that showing an unknown id adds no unit. Such a show still needs an
    // info for its displayFailed event, so one is made here.
    AdInfo info = it != all.end() ? it->second.info : makeInfo(format, adUnitId);
    info.placement = placement;
    // A refusal changes neither the unit nor the busy flag: a Ready ad refused because another is
    // showing can still be shown later.
    auto fail = [this, format, adUnitId, info](ErrorInfo error) {
        runtime_.deliver(lifetime_.guard([this, format, adUnitId, info, error] {
            events(format).displayFailed.emit(adUnitId, error, info);
        }));
    };
    if (it == all.end() || it->second.state != UnitState::Ready) return fail({-24, "The ad is not ready"});
    // The flag also covers the wait before the presenter is called, and the presenter covers
    // full-screen ads that did not come from this class.
    if (fullScreenBusy_ || runtime_.presenter().fullScreenShowing())
        return fail({-23, "Another full-screen ad is already showing"});

    auto& unit = it->second;
    unit.state = UnitState::Showing;
    unit.info = info;
    fullScreenBusy_ = true;
    const Answer a = runtime_.answers().next(format == AdFormat::Rewarded ? Request::RewardedShow
                                                                          : Request::InterstitialShow);
    // The unit stays Showing and the busy flag stays set, so a later show of another ready unit
    // fails with -23.
    if (a.outcome == Outcome::Never) return;
    if (a.outcome == Outcome::Fail) {
        // The failure uses up the loaded ad: the unit goes to Idle, not back to Ready, and needs a
        // new load.
        runtime_.deliverAfter(a.latency, lifetime_.guard([this, format, adUnitId, info] {
            units(format)[adUnitId].state = UnitState::Idle;
            fullScreenBusy_ = false;
            events(format).displayFailed.emit(adUnitId, ErrorInfo{-5001, "The ad failed to display"}, info);
        }));
        return;
    }
    const bool early = a.outcome == Outcome::Early;
    runtime_.deliverAfter(a.latency, lifetime_.guard([this, format, adUnitId, info, early] {
        FullScreenRequest request;
        request.format = format;
        request.creative = runtime_.makeCreative();
        const auto& cfg = runtime_.config();
        request.runSeconds = format == AdFormat::Rewarded ? cfg.rewardedSeconds : cfg.interstitialSeconds;
        request.closeButtonSeconds = cfg.closeButtonSeconds;
        request.headlessClosesEarly = early;
        // Shared by all copies of the callback, so a second close report is dropped. Otherwise it
        // could pay the reward twice or clear the busy flag of a later show.
        auto closedOnce = std::make_shared<bool>(false);
        auto closed = lifetime_.guard([this, format, adUnitId, info, closedOnce](bool ranToEnd) {
            if (*closedOnce) return;
            *closedOnce = true;
            // Delivered through the runtime so that hidden follows displayed and revenuePaid even
            // if the presenter closes the ad inside showFullScreen.
            runtime_.deliver(lifetime_.guard([this, format, adUnitId, info, ranToEnd] {
                // Both are released before the events, so a hidden handler can load this unit
                // again or show another one.
                units(format)[adUnitId].state = UnitState::Idle;
                fullScreenBusy_ = false;
                if (format == AdFormat::Rewarded && ranToEnd)
                    rewarded.rewardReceived.emit(adUnitId, {"coins", 1}, info);
                events(format).hidden.emit(adUnitId, info);
            }));
        });
        auto clicked = lifetime_.guard([this, format, adUnitId, info] {
            runtime_.deliver(lifetime_.guard(
                [this, format, adUnitId, info] { events(format).clicked.emit(adUnitId, info); }));
        });
        runtime_.presenter().showFullScreen(request, closed, clicked);
        events(format).displayed.emit(adUnitId, info);
        events(format).revenuePaid.emit(adUnitId, info);
    }));
}

// Rewarded units are searched first, so an id used in both maps reports its rewarded state. Banner
// and MREC ids give Idle.
LocalMediation::UnitState LocalMediation::unitState(const std::string& id) const {
    for (const Units* all : {&rewardedUnits_, &interUnits_}) {
        auto it = all->find(id);
        if (it != all->end()) return it->second.state;
    }
    return UnitState::Idle;
}

// Adds up the maps, since one id may have a unit in each. Retries and refreshes of banners and
// MRECs count too.
int LocalMediation::loadsStarted(const std::string& id) const {
    int n = 0;
    for (const Units* all : {&rewardedUnits_, &interUnits_}) {
        auto it = all->find(id);
        if (it != all->end()) n += it->second.loads;
    }
    auto it = inline_.find(id);
    return it != inline_.end() ? n + it->second.loads : n;
}

int LocalMediation::loadCalls(const std::string& id) const {
    auto it = loadCalls_.find(id);
    return it == loadCalls_.end() ? 0 : it->second;
}

// Reports the visibility last asked for, which can be true before an ad has loaded.
bool LocalMediation::inlineVisible(const std::string& id) const {
    auto it = inline_.find(id);
    return it != inline_.end() && it->second.visible;
}

void LocalMediation::createBanner(const std::string& id, ScreenPosition p) {
    createInline(AdFormat::Banner, id, p);
}
void LocalMediation::createMRec(const std::string& id, ScreenPosition p) {
    createInline(AdFormat::MRec, id, p);
}
void LocalMediation::showBanner(const std::string& id) {
    setInlineVisible(AdFormat::Banner, id, true);
}
void LocalMediation::hideBanner(const std::string& id) {
    setInlineVisible(AdFormat::Banner, id, false);
}
void LocalMediation::showMRec(const std::string& id) {
    setInlineVisible(AdFormat::MRec, id, true);
}
void LocalMediation::hideMRec(const std::string& id) {
    setInlineVisible(AdFormat::MRec, id, false);
}

void LocalMediation::setBannerBackgroundColor(const std::string& id, Color color) {
    auto it = inline_.find(id);
    if (it == inline_.end()) return;
    it->second.background = color;
    // An ad on screen is sent to the presenter again directly, not through present, so the refresh
    // timer keeps running and no revenue is reported. Otherwise the color waits in the unit.
    if (it->second.visible && it->second.loaded)
        runtime_.presenter().showInline({it->second.format,
                                         id,
                                         it->second.position,
                                         {color.r, color.g, color.b, color.a},
                                         it->second.creative});
}

void LocalMediation::createInline(AdFormat format, const std::string& id, ScreenPosition position) {
    if (!startedOrWarn("create", id)) return;
    // Creating an id again keeps its first format and position and starts no load.
    if (inline_.count(id)) return;
    auto& unit = inline_[id];
    unit.format = format;
    unit.position = position;
    loadInline(id);
}

// Runs on creation, on the retry timer and on the refresh timer. During a reload the unit's loaded
// flag stays set, so the previous ad can still be shown.
void LocalMediation::loadInline(const std::string& id) {
    auto& unit = inline_[id];
    if (unit.loading) return;
    unit.loading = true;
    ++unit.loads;
    const uint64_t generation = ++unit.generation;
    const Answer a = runtime_.answers().next(loadRequest(unit.format));
    if (a.outcome == Outcome::Never) return;
    runtime_.deliverAfter(a.latency, lifetime_.guard([this, id, generation, outcome = a.outcome] {
        auto& u = inline_[id];
        if (u.generation != generation) return;
        u.loading = false;
        if (outcome != Outcome::Ok) {
            inlineEvents(u.format).loadFailed.emit(id, loadError(outcome));
            // Retries even while the unit is hidden. For a visible unit this also keeps the
            // refresh cycle going, since present sets the next refresh only after a successful
            // load.
            runtime_.scheduler().after(kInlineRetrySeconds, lifetime_.guard([this, id] { loadInline(id); }));
            return;
        }
        u.loaded = true;
        u.paid = false;
        u.info = makeInfo(u.format, id);
        u.creative = runtime_.makeCreative();
        const AdInfo info = u.info;
        inlineEvents(u.format).loaded.emit(id, info);
        // Visibility is read after the event, so a handler that hides the unit keeps the new ad
        // off screen. If the handler shows it instead, it is presented twice but paid once.
        if (inline_[id].visible) present(id);
    }));
}

void LocalMediation::setInlineVisible(AdFormat format, const std::string& id, bool visible) {
    auto it = inline_.find(id);
    // Banners and MRECs share one map, so an id created as the other format counts as not created.
    if (it == inline_.end() || it->second.format != format) {
        if (visible)
            engine::log::warn("[LocalMediation] show of unit {} that was not created: ignored", redact(id));
        return;
    }
    auto& unit = it->second;
    // A repeated show stops here and does not restart the refresh timer.
    if (unit.visible == visible) return;
    unit.visible = visible;
    if (!visible) {
        // The ad itself is kept, so the next show presents it at once.
        runtime_.scheduler().cancel(unit.refresh);
        unit.refresh = 0;
        runtime_.presenter().hideInline(id);
    } else if (unit.loaded) {
        present(id);
    }
}

// Needs a loaded ad; both callers check that the unit is loaded and visible.
void LocalMediation::present(const std::string& id) {
    auto& unit = inline_[id];
    const auto& c = unit.background;
    runtime_.presenter().showInline({unit.format, id, unit.position, {c.r, c.g, c.b, c.a}, unit.creative});
    // Each loaded ad pays on its first presentation only; hiding and showing it again reports
    // nothing.
    if (!unit.paid) {
        unit.paid = true;
        const AdInfo info = unit.info;
        const AdFormat format = unit.format;
        runtime_.deliver(
            lifetime_.guard([this, id, info, format] { inlineEvents(format).revenuePaid.emit(id, info); }));
    }
    // One timer per unit, counted from the latest presentation. An ad presented at 0 s, hidden at
    // 10 s and shown at 12 s is reloaded at 42 s, not at 30 s.
    runtime_.scheduler().cancel(unit.refresh);
    unit.refresh = runtime_.scheduler().after(kBannerRefreshSeconds, lifetime_.guard([this, id] {
        auto& u = inline_[id];
        u.refresh = 0;
        if (u.visible) loadInline(id);
    }));
}

}  // namespace sdk::mediation
