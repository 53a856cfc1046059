/*
 * Runs one fresh layout pass and flattens it into JSON: the screen size, a list of canvases and a
 * list of nodes in layout order, parents before children. Text sizes come from a font that is
 * loaded when the first text is met and then kept in the system, so later dumps reuse it. Without
 * that font the dump still succeeds and leaves the sizes out.
 */
#include "engine/ui/UiSystem.h"

// The tree dump: every laid-out element as JSON, with measured text sizes.

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ui {

nlohmann::json UiSystem::dump() const {
    nlohmann::json canvases = nlohmann::json::array(), nodes = nlohmann::json::array();
    for (const Node& n : layout()) {
        // Depth 0 marks a canvas's own root, which layout() adds once for each live canvas, nested
        // ones included, so this list gets one entry per canvas.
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
                // The determinant is the area factor and its root the length factor: a scale of
                // (2, -2) gives -4, so k is 2. The absolute value is needed because the step from
                // canvas to screen flips Y. Unequal scales give their geometric mean, 2 for 1 and
                // 4.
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
            for (const HandlerBinding& h : b->onClick)
                clicks.push_back(h.component.empty() ? h.handler : h.component + "." + h.handler);
            j["button"] = {{"interactable", b->interactable}, {"onClick", clicks}};
        }
        // Written only when it holds, as alpha is only below 1, so a reader must take a missing
        // key as not focused, or as full alpha.
        if (n.object == focusFrame_.get()) j["focused"] = true;
        if (n.alpha < 1.f) j["alpha"] = n.alpha;
        nodes.push_back(std::move(j));
    }
    return {{"screen", {screen_.x, screen_.y}}, {"canvases", canvases}, {"nodes", nodes}};
}

Font* UiSystem::measureFont() const {
    if (!measureFontTried_) {
        // Set before the attempt, so a font that fails to load is tried and logged once; later
        // calls return null without another try.
        measureFontTried_ = true;
        const std::filesystem::path file =
            world->resources().root() / "fonts" / (std::string(RenderAssets::kDefaultFont) + ".ttf");
        Result<std::shared_ptr<Font>> font = Font::load(file.string());
        if (font)
            measureFont_ = std::move(font.value());
        else
            log::warn("[Ui] texts are not measured: {}", font.error());
    }
    return measureFont_.get();
}

}  // namespace engine::ui
