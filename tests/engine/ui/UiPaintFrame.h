#pragma once

#include <GLES3/gl3.h>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace test {

/// Runs one frame of `world` with its interface painted as the game paints it, over a plain
/// `background` filling a `width` x `height` view, and reads that frame back.
inline engine::Image paintUiFrame(engine::World& world, engine::Draw2D& draw,
                                  const engine::SpriteLibrary& sprites, int width, int height,
                                  engine::Vec4 background, double dt = 1.0 / 60.0) {
    engine::ui::UiSystem& ui = engine::ui::UiSystem::of(world);
    ui.setPainter([&](const engine::ui::UiDrawList& list) {
        glViewport(0, 0, width, height);
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT);
        draw.begin(width, height);
        engine::ui::UiPainter::paint(list, draw, sprites);
        draw.end();
    });
    world.frame(dt);
    engine::Image shot = engine::screenshot::capture(width, height);
    ui.setPainter(nullptr);
    return shot;
}

}  // namespace test
