#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class Font;
class InputState;
class GameObject;
class TypeRegistry;
class World;
}  // namespace engine

namespace engine::ui {

class Canvas;

/// The interface of a world: its canvases, their layout on the screen, the pointer (hit tests,
/// topmost first, and the press/release/click/drag events), sprite atlases, the tree dump and
/// the list of what to draw.
class UiSystem : public Subsystem {
public:
    /// One laid-out element: its rectangle in its own units and where those land on the canvas.
    struct Node {
        GameObject* object = nullptr;
        Canvas* canvas = nullptr;
        int depth = 0;
        bool visible = false;  ///< active in its hierarchy
        float alpha = 1.f;     ///< the opacity of the alpha groups above and on it
        Vec2 rectMin{0.f}, rectMax{0.f};
        glm::mat3 toCanvas{1.f};  ///< own units to canvas units
        glm::mat3 toScreen{1.f};  ///< own units to screen pixels (Y down)
        /// Axis-aligned bounds in screen pixels from the top-left corner: x, y, width, height.
        Vec4 screenRect() const;
        bool contains(const Vec2& screenPoint) const;
    };

    /// The world's interface subsystem, added on first use (with the tween subsystem before it,
    /// if there is none yet); it registers the "sprite" and "atlas" asset kinds.
    static UiSystem& of(World& world);

    /// The screen size in pixels (the platform sets it; 1920x1080 until then).
    void setScreenSize(const Vec2& pixels) { screen_ = pixels; }
    const Vec2& screenSize() const { return screen_; }

    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);

    /// Every element of every enabled canvas, in drawing order (lowest sort order first, then
    /// each tree parent before children).
    std::vector<Node> layout() const;
    /// The topmost raycast target under a screen point, or null.
    GameObject* hitTest(const Vec2& screenPoint) const;
    /// The same over a layout already made (many tests in one frame).
    static GameObject* hitTest(const std::vector<Node>& nodes, const Vec2& screenPoint);
    /// The laid-out element of an object, if it is on an enabled canvas.
    std::optional<Node> nodeOf(const GameObject& object) const;

    /// The input state whose pointer events (mouse left button and fingers) the interface
    /// dispatches at the start of each frame; null for none. The state must outlive the world
    /// or be detached first, and be filled before this subsystem's turn in the frame.
    void setInput(const InputState* input) { input_ = input; }

    // The pointer. Each call hit-tests and dispatches at once.
    void pointerDown(int pointerId, const Vec2& screenPoint);
    void pointerMove(int pointerId, const Vec2& screenPoint);
    void pointerUp(int pointerId, const Vec2& screenPoint);
    /// Forgets every press without sending anything (focus lost, scene change).
    void cancelPointers();
    /// Down and up at the same point: a tap.
    void tap(const Vec2& screenPoint, int pointerId = -1);

    /// An atlas by name ("ui" is the document "sprites/ui"), loaded once.
    Result<std::shared_ptr<const SpriteAtlas>> atlas(std::string_view name);
    /// A sprite of any atlas in "sprites/"; null when there is none of that name.
    const SpriteFrame* sprite(std::string_view name);
    /// Whether the atlas holds the sprite (the atlas a button's icons come from).
    bool atlasHas(const AtlasRef& atlas, std::string_view sprite);

    /// {"screen": [w, h], "canvases": [...], "nodes": [{"path", "name", "depth", "visible",
    /// "rect": [x, y, w, h], "center": [x, y], "text", "textSize": [w, h], "sprite", "button",
    /// ...}]}, rectangles and measured text sizes in screen pixels from the top-left corner.
    nlohmann::json dump() const;
    /// What to draw this frame, in order.
    UiDrawList drawList();
    /// The same into `out` (cleared first), reusing its storage from frame to frame.
    void drawList(UiDrawList& out);
    /// Who draws the list in the render phase (the renderer sets it; without one nothing draws).
    void setPainter(std::function<void(const UiDrawList&)> painter) { painter_ = std::move(painter); }

    /// The element a controller has in focus, outlined on top of everything; null for none.
    void setFocusFrame(const GameObject* object) { focusFrame_.reset(const_cast<GameObject*>(object)); }
    GameObject* focusFrame() const { return focusFrame_.get(); }

    void beginFrame() override;
    void render() override;
    void onSceneUnloading() override { cancelPointers(); }

private:
    // Layout (UiSystemLayout.cpp).
    void layoutTree(GameObject& o, Canvas& canvas, const Node& parent, int depth,
                    std::vector<Node>& out) const;

    // Pointer routing (UiSystemPointer.cpp).
    struct Press {
        Ref<GameObject> down, up, click, drag;
        Vec2 last{0.f};
        Vec2 canvasScale{1.f};
        Vec4 canvasView{0.f};
    };
    PointerEventData event(int pointerId, const Vec2& screenPoint, const Press* press) const;

    // The atlas cache (UiSystemAtlases.cpp).
    void indexSprites();

    // The dump (UiSystemDump.cpp).
    /// The interface font, for measuring texts without GL; null when it cannot be read.
    Font* measureFont() const;

    // The draw list (UiSystemDrawList.cpp).
    void drawFocusFrame(UiDrawList& list, const Node& n) const;

    Vec2 screen_{1920.f, 1080.f};
    std::vector<Ref<Canvas>> canvases_;
    std::map<int, Press> presses_;
    const InputState* input_ = nullptr;
    std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> atlases_;
    std::map<std::string, const SpriteFrame*, std::less<>> sprites_;
    bool spritesIndexed_ = false;
    mutable std::shared_ptr<Font> measureFont_;
    mutable bool measureFontTried_ = false;
    std::function<void(const UiDrawList&)> painter_;
    UiDrawList frameList_;
    Ref<GameObject> focusFrame_;
};

/// Registers the interface components (Canvas, RectTransform, Image, Text, Button, ShowHide,
/// AlphaGroup).
void registerUiComponents(TypeRegistry& r);

}  // namespace engine::ui
