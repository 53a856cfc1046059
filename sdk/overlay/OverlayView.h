#pragma once
#include <map>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"
#include "sdk/overlay/OverlayLayout.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace sdk {
class Runtime;
}

namespace sdk::overlay {

class OverlayPresenter;

/// The overlays of a presenter as interface elements on a canvas of their own above every other
/// one: full-screen ads with their "AD" label, close button or countdown and status line, the
/// banner and medium rectangle, and the consent dialog. Each frame the tree follows the
/// presenter; the player's taps on it go back to the presenter. The tree survives scene changes
/// and is rebuilt if something destroyed it.
class OverlayView : public engine::Subsystem {
public:
    static constexpr int kSortOrder = 1000;
    static constexpr const char* kRootName = "AdOverlay";

    explicit OverlayView(OverlayPresenter& presenter) : presenter_(presenter) {}

    /// Puts a window presenter into the runtime and this view of it into the world.
    static OverlayView& install(engine::World& world, Runtime& runtime);

    void afterUpdate(double, double) override { refresh(); }
    /// Brings the tree in line with the presenter (the frame does it after the updates).
    void refresh();
    engine::GameObject* root() const { return root_.get(); }

private:
    struct FullScreenParts {
        engine::Ref<engine::GameObject> root, closeButton, countdown, progress;
        engine::Ref<engine::ui::Image> card, progressFill;
        engine::Ref<engine::ui::Text> format, headline, advertiser, countdownText, status;
    };
    struct InlineParts {
        engine::Ref<engine::GameObject> root, card;
        engine::Ref<engine::ui::Text> headline;
        engine::Ref<engine::ui::Image> background;
    };

    void build();
    void syncFullScreen();
    void syncInline();
    InlineParts makeInline(const std::string& unitId);
    /// A child with a rectangle at `rect` (reference pixels inside `parent`, top-left origin),
    /// anchored so that it keeps its place relative to the parent's edges on wider screens.
    engine::GameObject* placed(const std::string& name, engine::GameObject* parent, const Rect& rect,
                               const Rect& parentRect);
    static void anchorTo(engine::ui::RectTransform& rt, const Rect& rect, const Rect& parentRect);
    engine::GameObject* stretched(const std::string& name, engine::GameObject* parent);
    engine::ui::Text* text(engine::GameObject* o, const std::string& s, float size);
    engine::ui::Button* forwardTap(engine::GameObject* o, const Rect& tapAt);

    OverlayPresenter& presenter_;
    engine::Ref<engine::GameObject> root_;
    FullScreenParts full_;
    engine::Ref<engine::GameObject> inlineRoot_, consent_;
    std::map<std::string, InlineParts> inline_;
};

}  // namespace sdk::overlay
