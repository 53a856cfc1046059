/*
 * Walks the enabled canvases from the lowest sort order up and lists their elements, parent before
 * child, each with a rectangle and two matrices. The rectangle is in the element's own units
 * around its pivot; `toCanvas` gathers the parents' moves, turns and scales, and `toScreen` adds
 * the canvas's scale and Y flip. Hit tests read the same list backwards, so the order of the list
 * decides what lies in front. The list is built anew on each layout() call.
 */
#include "engine/ui/UiSystem.h"

// Layout: where each element of the enabled canvases lands on the screen, and hit tests.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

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

glm::mat3 rotate2(float radians) {
    glm::mat3 m(1.f);
    float c = std::cos(radians), s = std::sin(radians);
    m[0] = glm::vec3(c, s, 0.f);
    m[1] = glm::vec3(-s, c, 0.f);
    return m;
}

/// Canvas units (Y up from the canvas's lower-left corner) to screen pixels (Y down).
glm::mat3 canvasToScreen(const Canvas& canvas, const Vec2& screen) {
    // The origin goes to the viewport's lower edge and Y is negated: with a viewport of (0, 0,
    // 1920, 1080) and k of 2, canvas point (10, 20) lands on (20, 1040).
    const Vec4 view = canvas.viewportFor(screen);
    const float k = canvas.scaleFor(screen);
    return translate2(Vec2(view.x, view.y + view.w)) * scale2(Vec2(k, -k));
}

/// The angle about Z of a rotation (interface elements turn only in the screen's plane).
float zAngle(const Quat& q) {
    Vec3 x = q * Vec3(1.f, 0.f, 0.f);
    return std::atan2(x.y, x.x);
}

float groupAlpha(const GameObject& o) {
    const AlphaGroup* g = o.getComponent<AlphaGroup>();
    return g && g->isActiveAndEnabled() ? std::clamp(g->alpha, 0.f, 1.f) : 1.f;
}

// Both walks skip a child with a live canvas, because layout() treats that canvas as a root of its
// own. A child whose canvas is disabled is not live, and is laid out as a plain element of the
// canvas above.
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

// Takes the box around all four transformed corners, since a turn or the Y flip can make any of
// them the extreme one; the result is x, y, width and height.
Vec4 UiSystem::Node::screenRect() const {
    Vec2 lo(1e30f), hi(-1e30f);
    for (Vec2 p : {rectMin, Vec2(rectMax.x, rectMin.y), rectMax, Vec2(rectMin.x, rectMax.y)}) {
        Vec2 s(toScreen * glm::vec3(p, 1.f));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return Vec4(lo, hi - lo);
}

bool UiSystem::Node::contains(const Vec2& screenPoint) const {
    float det = glm::determinant(toScreen);
    if (std::abs(det) < 1e-12f) return false;  // scaled to nothing
    // Brought back into the element's own units, the point can be compared with an upright
    // rectangle even when the element is turned; the edges count as inside.
    Vec2 p(glm::inverse(toScreen) * glm::vec3(screenPoint, 1.f));
    return p.x >= rectMin.x && p.x <= rectMax.x && p.y >= rectMin.y && p.y <= rectMax.y;
}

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
        // Anchors are fractions of the parent's rectangle, and `size` is added to the span between
        // them. With a parent from 0 to 100, anchors 0 and 1, size -20, pivot 0.5 and no offset,
        // the width is 80 and the pivot sits at 50, so the element covers 10 to 90.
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
    n.rectMin = -size * pivot;
    n.rectMax = size * (Vec2(1.f) - pivot);
    // Read from right to left: scale and turn about the pivot, which is the local origin, then
    // move to the pivot point in the parent's units, then apply the parent's own transform.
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
    for (const Ref<Canvas>& r : canvases_)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled()) live.push_back(c);
    // Stable, so canvases with equal sort orders keep their order from `canvases_`, and with it
    // which of them is hit first.
    std::stable_sort(live.begin(), live.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Node> out;
    for (Canvas* c : live) {
        GameObject& root = c->gameObject();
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

GameObject* UiSystem::hitTest(const std::vector<Node>& nodes, const Vec2& screenPoint) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->visible && isRaycastTarget(*it->object) && it->contains(screenPoint)) return it->object;
    return nullptr;
}

std::optional<UiSystem::Node> UiSystem::nodeOf(const GameObject& object) const {
    for (const Node& n : layout())
        if (n.object == &object) return n;
    return std::nullopt;
}

}  // namespace engine::ui
