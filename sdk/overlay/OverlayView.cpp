/*
 * Mirrors the presenter's state into a tree of interface elements each frame and sends taps back
 * to it. refresh builds the tree when its root is gone, then copies the state over. The
 * full-screen and consent parts are made once per tree and switched on and off, while inline ads
 * get objects of their own that come and go with them. The view decides nothing about an ad: its
 * buttons forward a point or a choice, and the outcome shows at a later refresh. Both sides share
 * OverlayLayout's reference coordinates, which anchorTo turns into anchors.
 */
#include "sdk/overlay/OverlayView.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "sdk/core/Runtime.h"
#include "sdk/overlay/OverlayPresenter.h"

namespace sdk::overlay {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;

namespace {

const Vec4 kPanel{0.04f, 0.04f, 0.05f, 0.85f};
const Vec4 kBackdrop{0.02f, 0.02f, 0.03f, 0.94f};
const Vec4 kDimmer{0.f, 0.f, 0.f, 0.6f};
const Vec4 kLabel{0.95f, 0.78f, 0.25f, 1.f};
const Vec4 kGreen{0.45f, 1.0f, 0.40f, 1.f};
const Vec4 kWhite{1.f, 1.f, 1.f, 1.f};
const Vec4 kGrey{0.45f, 0.45f, 0.48f, 1.f};

// The advertised product's colour: a dark, saturated hue picked by the creative's seed, so
// that successive ads look different while the text on them stays readable.
Vec4 creativeColour(uint64_t seed) {
    // HSV to RGB: h is the sector of the colour wheel, from 0 to just under 6, c the strongest
    // channel, x the second one and m the grey added to all three. Seed 90 gives h = 1.5, c =
    // 0.252, x = 0.126 and m = 0.168, so the result is (0.294, 0.42, 0.168).
    const float h = float(seed % 360) / 60.f, s = 0.6f, v = 0.42f;
    const float c = v * s, x = c * (1.f - std::fabs(std::fmod(h, 2.f) - 1.f)), m = v - c;
    Vec4 rgb{0.f, 0.f, 0.f, 1.f};
    switch (int(h)) {
        case 0:
            rgb = {c, x, 0, 1};
            break;
        case 1:
            rgb = {x, c, 0, 1};
            break;
        case 2:
            rgb = {0, c, x, 1};
            break;
        case 3:
            rgb = {0, x, c, 1};
            break;
        case 4:
            rgb = {x, 0, c, 1};
            break;
        default:
            rgb = {c, 0, x, 1};
            break;
    }
    return {rgb.r + m, rgb.g + m, rgb.b + m, 1.f};
}

Vec2 centre(const Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Moves a rectangle from screen coordinates to those of its parent, which is what placed expects
// for a nested element.
Rect inside(const Rect& r, const Rect& parent) {
    return {r.x - parent.x, r.y - parent.y, r.w, r.h};
}

const char* formatTitle(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::AppOpen:
            return "Welcome back";
        default:
            return "Sponsored";
    }
}

// Without a sprite name only the colour is set. Pass sliced = false for sprites that must not get
// the Sliced type, such as round buttons and the progress fill.
ui::Image* image(GameObject* o, const char* sprite, const Vec4& colour, bool sliced = true) {
    auto* img = o->addComponent<ui::Image>();
    if (sprite) img->sprite.name = sprite;
    if (sprite && sliced) img->type = ui::ImageType::Sliced;
    img->color = colour;
    return img;
}

}  // namespace

OverlayView& OverlayView::install(engine::World& world, Runtime& runtime) {
    auto presenter = std::make_unique<OverlayPresenter>();
    // Taken before the pointer is moved away. The runtime then owns the presenter and the view
    // only refers to it, so the presenter has to outlive every use the view makes of it.
    OverlayPresenter& p = *presenter;
    runtime.setPresenter(std::move(presenter));
    return *world.addSubsystem(std::make_unique<OverlayView>(p));
}

GameObject* OverlayView::placed(const std::string& name, GameObject* parent, const Rect& rect,
                                const Rect& parentRect) {
    GameObject* o = world->createObject(name, parent);
    anchorTo(*o->addComponent<ui::RectTransform>(), rect, parentRect);
    return o;
}

void OverlayView::anchorTo(ui::RectTransform& rt, const Rect& rect, const Rect& parentRect) {
    // Each axis holds on to the side the rectangle is nearest to (or to the middle), keeping
    // its margin there: on a wider screen the close button stays in the corner.
    auto axis = [](float pos, float size, float room, float& anchor) {
        // The middle of the rectangle picks the third of the parent it belongs to. The close
        // button spans 1792 to 1888 of 1920, so its middle, 1840, lies beyond 1280 and it holds on
        // to the right edge.
        const float mid = pos + size / 2;
        if (mid < room / 3) {
            anchor = 0.f;
            return pos;
        }
        if (mid > room * 2 / 3) {
            anchor = 1.f;
            // Negative, because the offset runs inwards from the far edge: -(1920 - 1792 - 96) =
            // -32 for the close button.
            return -(room - pos - size);
        }
        anchor = 0.5f;
        // Distance between the two middles, so a centred banner gets 0.
        return mid - room / 2;
    };
    float ax = 0, ay = 0;
    const float x = axis(rect.x, rect.w, parentRect.w, ax);
    const float y = axis(rect.y, rect.h, parentRect.h, ay);  // measured downwards
    // The layout counts y down from the top, the anchors count up from the bottom, hence 1 - ay
    // here and -y below. The pivot equals the anchor, so the offset is measured from the matching
    // corner or middle of the rectangle itself. The close button ends up with anchor (1, 1) and
    // position (-32, -32).
    rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(ax, 1.f - ay);
    rt.size = Vec2(rect.w, rect.h);
    rt.setAnchoredPosition(Vec2(x, -y));
}

GameObject* OverlayView::stretched(const std::string& name, GameObject* parent) {
    GameObject* o = world->createObject(name, parent);
    o->addComponent<ui::RectTransform>()->stretch();
    return o;
}

ui::Text* OverlayView::text(GameObject* o, const std::string& s, float size) {
    auto* t = o->addComponent<ui::Text>();
    t->text = s;
    t->fontSize = size;
    return t;
}

ui::Button* OverlayView::forwardTap(GameObject* o, const Rect& tapAt) {
    auto* b = o->addComponent<ui::Button>();
    // The listener sends the middle of tapAt, not the place where the pointer was. The presenter
    // then runs its own hit test on that point, so tapAt must lie where the presenter expects this
    // element.
    const Vec2 at = centre(tapAt);
    b->addClickListener([this, at] { presenter_.tap(at.x, at.y); });
    return b;
}

void OverlayView::build() {
    // After a rebuild the old references are useless. Emptying inline_ makes syncInline create
    // every inline ad again under the new root.
    full_ = {};
    inline_.clear();
    GameObject* root = world->createObject(kRootName);
    root->addComponent<ui::RectTransform>()->stretch();
    root->addComponent<ui::Canvas>()->sortOrder = kSortOrder;
    world->dontDestroyOnLoad(root);
    root_ = root;
    const Rect screen = OverlayLayout::screen();
    // Children draw in the order they are made: the banner and MREC, then a full-screen ad over
    // them, then the consent dialog over everything.
    inlineRoot_ = stretched("Inline", root);

    // Full-screen ad: the backdrop takes every tap that misses the close button as a tap on
    // the ad itself.
    GameObject* full = stretched("FullScreen", root);
    image(full, nullptr, kBackdrop);
    // The forwarded point is the screen's centre, (960, 540), well away from the close button, so
    // the presenter reads it as a tap on the body.
    forwardTap(full, Rect{screen.w / 2 - 1, screen.h / 2 - 1, 2, 2});
    full_.root = full;

    const Rect cardRect{260, 170, 1400, 700};
    GameObject* card = placed("Creative", full, cardRect, screen);
    // The colour and the empty texts are placeholders until syncFullScreen fills them in.
    full_.card = image(card, "button_solid", creativeColour(0));
    GameObject* title = placed("Format", card, {0, 60, cardRect.w, 60}, cardRect);
    full_.format = text(title, "", 36);
    full_.format->color = kLabel;
    GameObject* headline = placed("Headline", card, {60, 200, cardRect.w - 120, 220}, cardRect);
    full_.headline = text(headline, "", 72);
    full_.headline->wrap = true;
    GameObject* advertiser = placed("Advertiser", card, {0, 480, cardRect.w, 60}, cardRect);
    full_.advertiser = text(advertiser, "", 36);

    GameObject* label = placed("AdLabel", full, {32, 32, 110, 64}, screen);
    image(label, "button_solid", kLabel);
    text(stretched("Text", label), "AD", 36)->color = Vec4(0.05f, 0.05f, 0.05f, 1.f);

    // Works out to (360, 910) with a size of 1200 x 36: 40 below the card and 100 in from each of
    // its sides. The status line hangs 50 below its top, at y = 960.
    const Rect progressRect{cardRect.x + 100, cardRect.y + cardRect.h + 40, cardRect.w - 200, 36};
    GameObject* progress = placed("Progress", full, progressRect, screen);
    image(progress, "bar_back", kWhite);
    GameObject* fill = stretched("Fill", progress);
    full_.progressFill = image(fill, "bar_fill", kGreen, false);
    // Set after the helper, which was told not to slice: setFillAmount in syncFullScreen works on
    // this type.
    full_.progressFill->type = ui::ImageType::Filled;
    full_.progressFill->raycastTarget = false;
    full_.progress = progress;

    GameObject* status = placed("Status", full, {0, progressRect.y + 50, screen.w, 60}, screen);
    full_.status = text(status, "", 36);

    // The countdown and the close button share this rectangle; syncFullScreen keeps exactly one of
    // them active.
    const Rect close = OverlayLayout::closeButton();
    GameObject* countdown = placed("Countdown", full, close, screen);
    image(countdown, "button_round", kGrey, false);
    full_.countdownText = text(stretched("Seconds", countdown), "", 48);
    forwardTap(countdown, close);  // too early: the presenter refuses it
    full_.countdown = countdown;

    GameObject* closeButton = placed("Close", full, close, screen);
    image(closeButton, "button_round", kWhite, false);
    GameObject* icon = stretched("Icon", closeButton);
    // The icon covers the whole button, so it must not catch the taps meant for it.
    image(icon, "close_icon", kWhite, false)->raycastTarget = false;
    // What a controller's back button presses.
    forwardTap(closeButton, close)->cancel = true;
    full_.closeButton = closeButton;
    full->setActive(false);

    // The consent dialog sits over everything else of the overlay while it is open.
    GameObject* consent = stretched("Consent", root);
    image(consent, nullptr, kDimmer);
    const Rect panelRect = OverlayLayout::consentPanel();
    GameObject* panel = placed("Panel", consent, panelRect, screen);
    image(panel, "panel", kPanel);
    text(placed("Title", panel, {0, 48, panelRect.w, 90}, panelRect), "Your privacy", 72);
    auto* body = text(placed("Body", panel, {64, 170, panelRect.w - 128, 200}, panelRect),
                      "We and our partners use data from this device to show you ads. "
                      "May ads be personalised for you?",
                      36);
    body->wrap = true;
    for (ConsentChoice c : {ConsentChoice::DoNotConsent, ConsentChoice::Consent}) {
        const bool yes = c == ConsentChoice::Consent;
        // The layout gives screen coordinates, but the button is a child of the panel: Consent at
        // (992, 682) becomes (552, 442) inside a panel at (440, 240).
        const Rect r = inside(OverlayLayout::consentButton(c), panelRect);
        GameObject* b = placed(yes ? "Consent" : "DoNotConsent", panel, r, panelRect);
        image(b, yes ? "button_solid" : "button_rect", yes ? Vec4(0.25f, 0.6f, 0.3f, 1.f) : kWhite);
        text(stretched("Text", b), yes ? "Consent" : "Do not consent", 36);
        // Calls choose directly, without a hit test. The choice is captured by value because the
        // loop variable is gone by the time of the click.
        b->addComponent<ui::Button>()->addClickListener([this, c] { presenter_.choose(c); });
    }
    consent->setActive(false);
    consent_ = consent;
}

void OverlayView::refresh() {
    if (!world) return;
    // The reference yields null once the root has been destroyed, and the sync steps below rely on
    // the tree being there.
    if (!root_.get()) build();
    syncInline();
    syncFullScreen();
    GameObject* consent = consent_.get();
    // Compared first, so setActive runs only when the state changes.
    if (consent->activeSelf() != presenter_.consentOpen()) consent->setActive(presenter_.consentOpen());
}

void OverlayView::syncFullScreen() {
    // Null also for an ad that has been closed but not yet released, so it disappears at once.
    const FullScreenOverlay* ad = presenter_.fullScreen();
    GameObject* full = full_.root.get();
    if (!ad) {
        if (full->activeSelf()) full->setActive(false);
        return;
    }
    if (!full->activeSelf()) full->setActive(true);
    const FullScreenRequest& r = ad->request();
    // Everything is rewritten each frame, so an ad that directly replaces another needs no special
    // handling.
    full_.card->color = creativeColour(r.creative.seed);
    full_.format->text = formatTitle(r.format);
    full_.headline->text = r.creative.headline;
    full_.advertiser->text = r.creative.advertiser;
    const bool rewarded = r.format == AdFormat::Rewarded;
    full_.progress->setActive(rewarded);
    // The bar is shown for rewarded ads only; other formats leave its fill amount as it was.
    if (rewarded) full_.progressFill->setFillAmount(ad->progress());
    full_.status->text = ad->statusText();
    full_.status->color = rewarded && ad->ranToEnd() ? kGreen : kWhite;
    const bool closable = ad->closeButtonVisible();
    full_.closeButton->setActive(closable);
    full_.countdown->setActive(!closable);
    if (!closable) {
        // Rounded up: 2.3 s left reads 3, and the last second reads 1 until the close button takes
        // over.
        const int left = int(std::ceil(r.closeButtonSeconds - ad->elapsed()));
        full_.countdownText->text = std::to_string(left < 1 ? 1 : left);
    }
}

OverlayView::InlineParts OverlayView::makeInline(const std::string& unitId) {
    InlineParts p;
    GameObject* o = stretched(unitId, inlineRoot_.get());
    p.root = o;
    // The unit's background colour fills the strip it sits in; the creative is drawn over it.
    GameObject* strip = world->createObject("Background", o);
    // Made before the card so that it draws beneath it. Neither gets a position here; syncInline
    // places both on every refresh.
    strip->addComponent<ui::RectTransform>();
    p.background = image(strip, nullptr, Vec4(0.f));
    p.background->raycastTarget = false;
    GameObject* card = world->createObject("Card", o);
    card->addComponent<ui::RectTransform>();
    image(card, "panel", kPanel);
    p.card = card;
    GameObject* label = world->createObject("AdLabel", card);
    auto* lrt = label->addComponent<ui::RectTransform>();
    lrt->anchorMin = lrt->anchorMax = lrt->pivot = Vec2(0, 1);
    lrt->size = Vec2(56, 32);
    label->transform().setLocalPosition(engine::Vec3(8, -8, 0));
    image(label, "button_solid", kLabel)->raycastTarget = false;
    auto* lt = text(stretched("Text", label), "AD", 22);
    lt->color = Vec4(0.05f, 0.05f, 0.05f, 1.f);
    lt->outlineWidth = 0.f;
    GameObject* headline = world->createObject("Headline", card);
    auto* hrt = headline->addComponent<ui::RectTransform>();
    hrt->stretch();
    // The left inset of 72 keeps the text clear of the 56 wide label.
    hrt->setOffsetMin(Vec2(72, 6));
    hrt->setOffsetMax(Vec2(-12, -6));
    p.headline = text(headline, "", 28);
    p.headline->wrap = true;
    return p;
}

void OverlayView::syncInline() {
    const auto& ads = presenter_.inlineAds();
    for (auto it = inline_.begin(); it != inline_.end();) {
        // Drops entries whose ad was hidden, and those whose objects were destroyed from outside;
        // the loop below makes the latter again in the same call.
        if (!ads.count(it->first) || !it->second.root.get()) {
            if (GameObject* o = it->second.root.get()) world->destroy(o);
            // erase returns the next entry, so the iterator stays valid while the map shrinks.
            it = inline_.erase(it);
        } else {
            ++it;
        }
    }
    const Rect screen = OverlayLayout::screen();
    for (const auto& [unit, ad] : ads) {
        auto it = inline_.find(unit);
        if (it == inline_.end()) it = inline_.emplace(unit, makeInline(unit)).first;
        InlineParts& p = it->second;
        const Rect r = OverlayLayout::inlineRect(ad.format, ad.position);
        auto* crt = p.card->getComponent<ui::RectTransform>();
        anchorTo(*crt, r, screen);
        // The strip spans the screen's width for a banner, the rectangle itself for the MREC.
        auto* brt = p.background->gameObject().getComponent<ui::RectTransform>();
        anchorTo(*brt, r, screen);
        if (ad.format == AdFormat::Banner) {
            // Has to follow anchorTo, which resets anchors and size each frame. With the anchors
            // on both edges the width comes from the parent, so size.x is 0; the vertical
            // placement is kept.
            brt->anchorMin.x = 0.f;
            brt->anchorMax.x = 1.f;
            brt->size.x = 0.f;
            brt->setAnchoredPosition(Vec2(0.f, brt->anchoredPosition().y));
        }
        p.background->color = Vec4(ad.background[0], ad.background[1], ad.background[2], ad.background[3]);
        // A creative without a headline shows its advertiser instead.
        const std::string headline =
            ad.creative.headline.empty() ? ad.creative.advertiser : ad.creative.headline;
        p.headline->text = headline;
    }
}

}  // namespace sdk::overlay
