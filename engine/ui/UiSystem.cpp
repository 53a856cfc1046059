/*
 * Turns the object trees under the enabled canvases into a flat list of laid-out nodes and answers
 * the rest from it: hit tests, pointer dispatch, the JSON dump and the draw list. layout()
 * rebuilds that list on each call, so a result reflects the objects as they are at that moment,
 * including what a handler has just changed. Presses live between calls in presses_, keyed by
 * pointer id: a down creates the entry, moves update it and an up consumes it. In a frame,
 * beginFrame() feeds the input's events through those calls and render() hands the draw list to
 * the painter. Atlases and the sprite index are loaded on first request and then kept.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/AssetCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/render/Font.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShowHide.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// GLM matrices are indexed by column, so m[2] is the translation column and takes effect on points
// given with a third component of 1.
glm::mat3 translate2(const Vec2& t) {
    glm::mat3 m(1.f);
    m[2] = glm::vec3(t, 1.f);
    return m;
}

glm::mat3 scale2(const Vec2& s) {
    glm::mat3 m(1.f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

// The columns are the images of the X and Y axes, which makes a positive angle turn
// counter-clockwise while Y points up.
glm::mat3 rotate2(float radians) {
    glm::mat3 m(1.f);
    float c = std::cos(radians), s = std::sin(radians);
    m[0] = glm::vec3(c, s, 0.f);
    m[1] = glm::vec3(-s, c, 0.f);
    return m;
}

/// Canvas units (Y up from the canvas's lower-left corner) to screen pixels (Y down).
glm::mat3 canvasToScreen(const Canvas& canvas, const Vec2& screen) {
    const Vec4 view = canvas.viewportFor(screen);
    const float k = canvas.scaleFor(screen);
    // The canvas origin goes to the viewport's lower-left corner and the negative Y scale does the
    // flip. With a viewport of 0, 0, 1920, 1080 and a scale of 2, canvas point (100, 50) lands on
    // pixel (200, 980). event() holds the inverse of this mapping, so the two must change
    // together.
    return translate2(Vec2(view.x, view.y + view.w)) * scale2(Vec2(k, -k));
}

/// The angle about Z of a rotation (interface elements turn only in the screen's plane).
float zAngle(const Quat& q) {
    // Turns the X axis and reads off its direction: a quarter turn gives (0, 1), hence pi/2. The
    // result lies between -pi and pi.
    Vec3 x = q * Vec3(1.f, 0.f, 0.f);
    return std::atan2(x.y, x.x);
}

// The object's own factor only; layoutTree() multiplies it by the parent's. A missing or disabled
// group counts as 1, and the clamp keeps a child from becoming more opaque than its parent.
float groupAlpha(const GameObject& o) {
    const AlphaGroup* g = o.getComponent<AlphaGroup>();
    return g && g->isActiveAndEnabled() ? std::clamp(g->alpha, 0.f, 1.f) : 1.f;
}

/// The nearest object from `o` upwards with a live component of kind H.
template <typename H>
GameObject* handlerObject(GameObject* o) {
    // The search starts at the object itself, so a press on a label inside a button reaches the
    // button. A disabled handler is passed over and the search goes on upwards; a null start gives
    // null.
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    return nullptr;
}

/// Calls `fn` on every live component of kind H of the object; the object may die meanwhile.
template <typename H, typename F>
void sendTo(const Ref<GameObject>& target, F fn) {
    GameObject* o = target.get();
    if (!o || !o->activeInHierarchy()) return;
    // The components are collected as Refs before the first call, because a handler may add,
    // remove or destroy components and so upset a walk over the live list. Each Ref is resolved
    // and its component checked again right before its turn, so one handler can switch off the
    // next.
    std::vector<Ref<Component>> comps;
    for (const auto& c : o->components())
        if (dynamic_cast<H*>(c.get())) comps.emplace_back(c.get());
    for (const Ref<Component>& r : comps) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        fn(*dynamic_cast<H*>(c));
    }
}

// Marks where a tree walk stops: a child with a live canvas is left to that canvas's own pass in
// layout(). With its canvas disabled, the child is laid out as an ordinary element of the outer
// one.
bool hasLiveCanvas(const GameObject& o) {
    const Canvas* c = o.getComponent<Canvas>();
    return c && c->isActiveAndEnabled();
}

bool isRaycastTarget(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget && g->isActiveAndEnabled())
            return true;
    return false;
}

}  // namespace

// Puts the four corners through toScreen and takes their extremes, so a turned element gets a box
// larger than itself: a 100 by 100 square turned by 45 degrees reports about 141 by 141. The start
// values are inverted so that the first corner replaces both.
Vec4 UiSystem::Node::screenRect() const {
    Vec2 lo(1e30f), hi(-1e30f);
    for (Vec2 p : {rectMin, Vec2(rectMax.x, rectMin.y), rectMax, Vec2(rectMin.x, rectMax.y)}) {
        Vec2 s(toScreen * glm::vec3(p, 1.f));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return Vec4(lo, hi - lo);
}

// Brings the point back into the element's own units instead of testing screenRect(), so a turned
// element is hit only on its real area. Points on the edges count as inside.
bool UiSystem::Node::contains(const Vec2& screenPoint) const {
    float det = glm::determinant(toScreen);
    // A zero scale on either axis makes the matrix singular, and its inverse would fill the test
    // with infinities or NaNs.
    if (std::abs(det) < 1e-12f) return false;  // scaled to nothing
    Vec2 p(glm::inverse(toScreen) * glm::vec3(screenPoint, 1.f));
    return p.x >= rectMin.x && p.x <= rectMax.x && p.y >= rectMin.y && p.y <= rectMax.y;
}

UiSystem& UiSystem::of(World& world) {
    if (auto* ui = world.subsystem<UiSystem>()) return *ui;
    // Handlers run inside the frame's phases, where adding a subsystem would disturb the
    // world's walk over them: the tweens they start find theirs in place.
    Tweens::of(world);
    UiSystem* ui = world.addSubsystem(std::make_unique<UiSystem>());
    // Both checks hold a bare pointer to the subsystem, so they may run only while it exists. They
    // also load: asking for an atlas reads it, and the first question about a sprite builds the
    // whole index.
    world.assets().addKind("atlas", [ui](std::string_view name) { return ui->atlas(name).ok(); });
    world.assets().addKind("sprite", [ui](std::string_view name) { return ui->sprite(name) != nullptr; });
    return *ui;
}

// Adding a canvas twice keeps one entry. The order of adding matters, since it decides which of
// two canvases with equal sort order is drawn first.
void UiSystem::addCanvas(Canvas& c) {
    Ref<Canvas> r(&c);
    if (std::find(canvases_.begin(), canvases_.end(), r) == canvases_.end()) canvases_.push_back(r);
}

void UiSystem::removeCanvas(Canvas& c) {
    std::erase(canvases_, Ref<Canvas>(&c));
}

// Appends the object and then its subtree, parent first. Inactive objects are laid out too, with
// visible set to false, so that dump() can show them; callers that draw or hit-test must check the
// flag.
void UiSystem::layoutTree(GameObject& o, Canvas& canvas, const Node& parent, int depth,
                          std::vector<Node>& out) const {
    Node n;
    n.object = &o;
    n.canvas = &canvas;
    n.depth = depth;
    n.visible = o.activeInHierarchy();
    n.alpha = parent.alpha * groupAlpha(o);
    const Transform& t = o.transform();
    Vec2 pmin = parent.rectMin, psize = parent.rectMax - parent.rectMin;
    Vec2 pivotPoint, size, pivot;
    if (const RectTransform* rt = o.getComponent<RectTransform>()) {
        // Anchors are fractions of the parent's rectangle, and the component's size is added to
        // the span between them. With a parent from -100 to 100, anchors 0.25 and 0.75 and a size
        // of 20, the span is -50 to 50 and the width 120. With both anchors equal the span is zero
        // and the size stands alone.
        Vec2 amin = pmin + psize * rt->anchorMin, amax = pmin + psize * rt->anchorMax;
        size = (amax - amin) + rt->size;
        pivot = rt->pivot;
        pivotPoint = amin + (amax - amin) * pivot + Vec2(t.localPosition());
    } else {
        // An object without a rectangle fills its parent's.
        size = psize;
        pivot = Vec2(0.5f);
        pivotPoint = pmin + psize * pivot + Vec2(t.localPosition());
    }
    // The element's own origin is its pivot, so rotation and scale act about that point. A size of
    // 100 by 40 with pivot (0, 0.5) runs from (0, -20) to (100, 20).
    n.rectMin = -size * pivot;
    n.rectMax = size * (Vec2(1.f) - pivot);
    // Read from the right: scale, then turn, then move to the pivot point in the parent's units,
    // then apply all that the parent has. Another order would make the scale or the turn shift the
    // position.
    n.toCanvas = parent.toCanvas * translate2(pivotPoint) * rotate2(zAngle(t.localRotation())) *
                 scale2(Vec2(t.localScale()));
    n.toScreen = canvasToScreen(canvas, screen_) * n.toCanvas;
    out.push_back(n);
    // `n`, not out.back(): the children's pushes move the vector. A canvas inside the tree is
    // a screen of its own, laid out with its own sort order.
    for (GameObject* child : o.children())
        if (!hasLiveCanvas(*child)) layoutTree(*child, canvas, n, depth + 1, out);
}

std::vector<UiSystem::Node> UiSystem::layout() const {
    std::vector<Canvas*> live;
    // Dead references and disabled canvases are skipped here but stay in the list, so a canvas
    // enabled again returns at its old place.
    for (const Ref<Canvas>& r : canvases_)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled()) live.push_back(c);
    // The stable sort keeps canvases of equal sort order in the order they were added; otherwise
    // overlapping ones could change places between frames.
    std::stable_sort(live.begin(), live.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Node> out;
    for (Canvas* c : live) {
        GameObject& root = c->gameObject();
        // The root spans the whole canvas with its origin in the lower-left corner, unlike the
        // nodes below it, whose origin is their pivot. Its own transform and rectangle are not
        // read.
        Node top;
        top.object = &root;
        top.canvas = c;
        top.visible = root.activeInHierarchy();
        top.alpha = groupAlpha(root);
        top.rectMin = Vec2(0.f);
        top.rectMax = c->sizeFor(screen_);
        top.toCanvas = glm::mat3(1.f);
        top.toScreen = canvasToScreen(*c, screen_);
        out.push_back(top);
        for (GameObject* child : root.children())
            if (!hasLiveCanvas(*child)) layoutTree(*child, *c, top, 1, out);
    }
    return out;
}

GameObject* UiSystem::hitTest(const Vec2& screenPoint) const {
    return hitTest(layout(), screenPoint);
}

// Walks backwards because the nodes are in drawing order: the last one drawn lies on top and wins.
// Opacity plays no part, so an active raycast target faded to zero still takes the hit.
GameObject* UiSystem::hitTest(const std::vector<Node>& nodes, const Vec2& screenPoint) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->visible && isRaycastTarget(*it->object) && it->contains(screenPoint)) return it->object;
    return nullptr;
}

// Runs a full layout for a single object; to look up many, call layout() once and search the
// result. The node is a copy, but its object and canvas are bare pointers.
std::optional<UiSystem::Node> UiSystem::nodeOf(const GameObject& object) const {
    for (const Node& n : layout())
        if (n.object == &object) return n;
    return std::nullopt;
}

// Without a press only the id and the screen position are filled in.
PointerEventData UiSystem::event(int pointerId, const Vec2& screenPoint, const Press* press) const {
    PointerEventData e;
    e.pointerId = pointerId;
    e.screenPosition = screenPoint;
    if (press) {
        e.delta = screenPoint - press->last;
        // Names the object that took the down, or the click's object when nothing handled the
        // down.
        e.pressed = press->down ? press->down : press->click;
        // Undoes canvasToScreen() with the viewport and scale stored at the press. With viewport
        // 0, 0, 1920, 1080 and scale 2, pixel (200, 980) gives (100, 50) again.
        e.canvasPosition = Vec2(screenPoint.x - press->canvasView.x,
                                press->canvasView.y + press->canvasView.w - screenPoint.y) /
                           press->canvasScale;
    }
    return e;
}

void UiSystem::pointerDown(int pointerId, const Vec2& screenPoint) {
    // A second down without an up in between drops the old press, and its up handler is not told.
    presses_.erase(pointerId);
    GameObject* hit = hitTest(screenPoint);
    // A press over nothing leaves no entry, so the later moves and up of this pointer are ignored.
    if (!hit) return;
    Press p;
    // Each kind of handler is sought on its own and may sit on a different ancestor: a button can
    // take the click while a panel around it takes the drag. The targets then stay fixed until the
    // up, wherever the pointer goes.
    p.down.reset(handlerObject<PointerDownHandler>(hit));
    p.up.reset(handlerObject<PointerUpHandler>(hit));
    p.click.reset(handlerObject<PointerClickHandler>(hit));
    p.drag.reset(handlerObject<PointerDragHandler>(hit));
    p.last = screenPoint;
    // The whole screen at scale 1 stands in when the hit object has no node in the new layout.
    // Both values are kept for the length of the press, so a drag is measured on one scale
    // throughout.
    p.canvasView = Vec4(0.f, 0.f, screen_.x, screen_.y);
    if (auto n = nodeOf(*hit)) {
        p.canvasScale = Vec2(n->canvas->scaleFor(screen_));
        p.canvasView = n->canvas->viewportFor(screen_);
    }
    // Stored before the dispatch, so a handler that cancels the pointers removes this press too.
    // The event and the target come from the local copy, which such a handler cannot touch.
    presses_[pointerId] = p;
    PointerEventData e = event(pointerId, screenPoint, &p);
    sendTo<PointerDownHandler>(p.down, [&](PointerDownHandler& h) { h.onPointerDown(e); });
}

void UiSystem::pointerMove(int pointerId, const Vec2& screenPoint) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    // Built before last is overwritten, since delta is the distance from it; the other way round
    // it would be zero.
    PointerEventData e = event(pointerId, screenPoint, &it->second);
    // The target is copied out because the handler may cancel the pointers, which destroys the
    // entry.
    Ref<GameObject> drag = it->second.drag;
    it->second.last = screenPoint;
    sendTo<PointerDragHandler>(drag, [&](PointerDragHandler& h) { h.onDrag(e); });
}

void UiSystem::pointerUp(int pointerId, const Vec2& screenPoint) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    // The press is copied and erased before any handler runs, so a handler that starts or cancels
    // presses finds this one already over.
    Press p = it->second;
    presses_.erase(it);
    PointerEventData e = event(pointerId, screenPoint, &p);
    sendTo<PointerUpHandler>(p.up, [&](PointerUpHandler& h) { h.onPointerUp(e); });
    // A click needs the release over the element that took the press (the up handlers may have
    // moved or hidden it).
    if (!p.click) return;
    // Hit-tests on a new layout and compares the click handlers, not the objects hit: pressing a
    // button's icon and releasing over its label still clicks.
    GameObject* hit = hitTest(screenPoint);
    if (hit && handlerObject<PointerClickHandler>(hit) == p.click.get())
        sendTo<PointerClickHandler>(p.click, [&](PointerClickHandler& h) { h.onPointerClick(e); });
}

void UiSystem::cancelPointers() {
    presses_.clear();
}

void UiSystem::tap(const Vec2& screenPoint, int pointerId) {
    pointerDown(pointerId, screenPoint);
    pointerUp(pointerId, screenPoint);
}

Result<std::shared_ptr<const SpriteAtlas>> UiSystem::atlas(std::string_view name) {
    using R = Result<std::shared_ptr<const SpriteAtlas>>;
    // Only successes are cached, so a failed atlas is read again at the next request.
    if (auto it = atlases_.find(name); it != atlases_.end()) return R(it->second);
    std::string path = "sprites/" + std::string(name);
    auto doc = world->resources().loadJson(path);
    if (!doc) return R::failure(doc.error());
    auto a = SpriteAtlas::fromJson(*doc.value(), path);
    if (!a) return a;
    atlases_.emplace(std::string(name), a.value());
    return a;
}

void UiSystem::indexSprites() {
    // Set before the loading, so the index is built at most once, even when it is missing or some
    // atlases fail.
    spritesIndexed_ = true;
    auto index = world->resources().loadText(std::string("sprites/") + SpriteLibrary::kIndexFile);
    for (const std::string& n : SpriteLibrary::indexNames(index.value_or(""))) {
        auto a = atlas(n);
        if (!a) {
            log::error("[Ui] {}", a.error());
            continue;
        }
        // emplace() keeps the entry already there: when two atlases share a sprite name, the one
        // listed first in the index wins. The frame pointers own nothing; atlases_ keeps their
        // atlases.
        for (const auto& [name, frame] : a.value()->frames()) sprites_.emplace(name, &frame);
    }
}

const SpriteFrame* UiSystem::sprite(std::string_view name) {
    if (!spritesIndexed_) indexSprites();
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

bool UiSystem::atlasHas(const AtlasRef& atlasRef, std::string_view spriteName) {
    auto a = atlas(atlasRef.name);
    return a && a.value()->find(spriteName) != nullptr;
}

nlohmann::json UiSystem::dump() const {
    nlohmann::json canvases = nlohmann::json::array(), nodes = nlohmann::json::array();
    for (const Node& n : layout()) {
        // Depth 0 occurs only on canvas roots, so this writes one entry per laid-out canvas. The
        // root also appears among the nodes.
        if (n.depth == 0) {
            float k = n.canvas->scaleFor(screen_);
            Vec2 size = n.canvas->sizeFor(screen_);
            canvases.push_back({{"path", n.object->path()},
                                {"sortOrder", n.canvas->sortOrder},
                                {"scale", k},
                                {"size", {size.x, size.y}}});
        }
        Vec4 r = n.screenRect();
        nlohmann::json j{{"path", n.object->path()},
                         {"name", n.object->name()},
                         {"depth", n.depth},
                         {"visible", n.visible},
                         {"rect", {r.x, r.y, r.z, r.w}},
                         {"center", {r.x + r.z * 0.5f, r.y + r.w * 0.5f}}};
        if (const Text* t = n.object->getComponent<Text>()) {
            j["text"] = t->text;
            j["fontSize"] = t->fontSize;
            // What the painter will take up, in screen pixels: the width of the widest line
            // and the block's height, wrapped at the rectangle's width when the text wraps.
            if (Font* font = measureFont()) {
                // The square root of the determinant is the mean scale of both axes: scales of 4
                // and 1 give 2. The Y flip makes the determinant negative, hence abs().
                const float k = std::sqrt(std::abs(glm::determinant(glm::mat2(n.toScreen))));
                const glm::vec2 size = t->text.empty()
                                           ? glm::vec2(0.f)
                                           : font->measure(t->text, t->fontSize * k, t->wrap ? r.z : 0.f);
                j["textSize"] = {size.x, size.y};
            }
        }
        if (const Image* i = n.object->getComponent<Image>()) {
            j["sprite"] = i->sprite.name;
            j["color"] = {i->color.r, i->color.g, i->color.b, i->color.a};
            if (i->type == ImageType::Filled) j["fillAmount"] = i->fillAmount;
        }
        if (const Button* b = n.object->getComponent<Button>()) {
            nlohmann::json clicks = nlohmann::json::array();
            // A binding with a component is written as "component.handler", one without as the
            // handler name alone.
            for (const HandlerBinding& h : b->onClick)
                clicks.push_back(h.component.empty() ? h.handler : h.component + "." + h.handler);
            j["button"] = {{"interactable", b->interactable}, {"onClick", clicks}};
        }
        // These two keys appear only when they say something: an absent "focused" means false and
        // an absent "alpha" means fully opaque.
        if (n.object == focusFrame_.get()) j["focused"] = true;
        if (n.alpha < 1.f) j["alpha"] = n.alpha;
        nodes.push_back(std::move(j));
    }
    return {{"screen", {screen_.x, screen_.y}}, {"canvases", canvases}, {"nodes", nodes}};
}

Font* UiSystem::measureFont() const {
    // The flag is separate from the pointer so that a font that fails to load is tried and warned
    // about once, not for each text in each dump. Both are mutable because dump() is const.
    if (!measureFontTried_) {
        measureFontTried_ = true;
        const std::filesystem::path file =
            world->resources().root() / "fonts" / (std::string(RenderAssets::kDefaultFont) + ".ttf");
        std::string error;
        measureFont_ = Font::load(file.string(), &error);
        if (!measureFont_) log::warn("[Ui] texts are not measured: {}", error);
    }
    return measureFont_.get();
}

UiDrawList UiSystem::drawList() {
    UiDrawList list;
    drawList(list);
    return list;
}

void UiSystem::drawList(UiDrawList& list) {
    list.clear();
    std::optional<Node> focused;
    for (const Node& n : layout()) {
        // Noted before the opacity and graphics tests, so a focused element gets its outline even
        // when it has no image or text of its own.
        if (n.visible && n.object == focusFrame_.get()) focused = n;
        if (!n.visible || n.alpha <= 0.f) continue;
        const Image* img = n.object->getComponent<Image>();
        const Text* txt = n.object->getComponent<Text>();
        if (!(img && img->isActiveAndEnabled()) && !(txt && txt->isActiveAndEnabled())) continue;

        UiDrawItem base;
        base.object = n.object;
        Vec2 local[4] = {{n.rectMin.x, n.rectMax.y}, n.rectMax, {n.rectMax.x, n.rectMin.y}, n.rectMin};
        for (int i = 0; i < 4; ++i) base.corners[i] = Vec2(n.toScreen * glm::vec3(local[i], 1.f));
        Vec4 r = n.screenRect();
        base.rect = Rect2D{r.x, r.y, r.z, r.w};
        base.turned = std::abs(base.corners[0].y - base.corners[1].y) > 0.01f ||
                      std::abs(base.corners[0].x - base.corners[3].x) > 0.01f;
        base.scale = std::sqrt(std::abs(glm::determinant(glm::mat2(n.toScreen))));

        if (img && img->isActiveAndEnabled() && img->color.a > 0.f) {
            UiDrawItem item = base;
            item.sprite = img->sprite.name;
            item.color = img->color;
            item.color.a *= n.alpha;
            item.type = img->type;
            item.fillMethod = img->fillMethod;
            item.fillOrigin = img->fillOrigin;
            item.fillAmount = img->type == ImageType::Filled ? std::clamp(img->fillAmount, 0.f, 1.f) : 1.f;
            const SpriteFrame* f = item.sprite.empty() ? nullptr : sprite(item.sprite);
            if (f && img->preserveAspect && img->type != ImageType::Sliced && !item.turned &&
                f->rect.w > 0.f) {
                float aspect = f->rect.z / f->rect.w;
                Vec2 fit = item.rect.w / std::max(item.rect.h, 1e-6f) > aspect
                               ? Vec2(item.rect.h * aspect, item.rect.h)
                               : Vec2(item.rect.w, item.rect.w / aspect);
                Vec2 c = item.rect.center();
                item.rect = Rect2D{c.x - fit.x * 0.5f, c.y - fit.y * 0.5f, fit.x, fit.y};
            }
            if (item.rect.w > 0.f && item.rect.h > 0.f && item.fillAmount > 0.f)
                list.push_back(std::move(item));
        }
        if (txt && txt->isActiveAndEnabled() && !txt->text.empty() && txt->color.a > 0.f) {
            UiDrawItem item = base;
            item.kind = UiDrawItem::Kind::Text;
            item.text = txt->text;
            item.color = txt->color;
            item.color.a *= n.alpha;
            float k = base.scale;
            item.style.size = txt->fontSize * k;
            item.style.color = item.color;
            item.style.align = txt->alignment;
            item.style.valign = txt->verticalAlignment;
            item.style.outline = txt->outlineWidth * k;
            item.style.outlineColor = txt->outlineColor;
            item.style.shadowOffset = Vec2(txt->shadowOffset.x, -txt->shadowOffset.y) * k;
            item.style.shadowColor = txt->shadowColor;
            item.style.wrap = txt->wrap;
            if (item.style.size > 0.f) list.push_back(std::move(item));
        }
    }
    if (focused) drawFocusFrame(list, *focused);
}

void UiSystem::drawFocusFrame(UiDrawList& list, const Node& n) const {
    const Vec4 r = n.screenRect();
    if (r.z <= 0.f || r.w <= 0.f) return;
    const float k = n.canvas->scaleFor(screen_);
    const float width = std::max(2.f, 6.f * k), gap = 4.f * k;
    const Rect2D outer{r.x - gap - width, r.y - gap - width, r.z + 2.f * (gap + width),
                       r.w + 2.f * (gap + width)};
    // Four plain bars around the element, in the warm white of the interface's highlights.
    const Rect2D bars[4] = {{outer.x, outer.y, outer.w, width},
                            {outer.x, outer.y + outer.h - width, outer.w, width},
                            {outer.x, outer.y + width, width, outer.h - 2.f * width},
                            {outer.x + outer.w - width, outer.y + width, width, outer.h - 2.f * width}};
    for (const Rect2D& b : bars) {
        UiDrawItem item;
        item.object = n.object;
        item.rect = b;
        item.corners[0] = {b.x, b.y};
        item.corners[1] = {b.x + b.w, b.y};
        item.corners[2] = {b.x + b.w, b.y + b.h};
        item.corners[3] = {b.x, b.y + b.h};
        item.color = Vec4(1.f, 0.93f, 0.7f, 0.95f);
        list.push_back(item);
    }
}

void UiSystem::beginFrame() {
    // Without an input, the pointer calls can still be made directly, for example through tap().
    if (!input_) return;
    // Handlers may load scenes or swap the input: walk a copy.
    std::vector<engine::PointerEvent> events = input_->pointerEvents();
    for (const engine::PointerEvent& e : events) {
        switch (e.phase) {
            case engine::PointerEvent::Phase::Down:
                pointerDown(e.pointer, e.position);
                break;
            case engine::PointerEvent::Phase::Move:
                pointerMove(e.pointer, e.position);
                break;
            case engine::PointerEvent::Phase::Up:
                pointerUp(e.pointer, e.position);
                break;
        }
    }
}

void UiSystem::render() {
    // With no painter the list is not built at all, which saves the layout.
    if (!painter_) return;
    drawList(frameList_);
    painter_(frameList_);
}

void registerUiComponents(TypeRegistry& r) {
    Canvas::Register(r);
    RectTransform::Register(r);
    Image::Register(r);
    Text::Register(r);
    Button::Register(r);
    ShowHide::Register(r);
    AlphaGroup::Register(r);
}

}  // namespace engine::ui
