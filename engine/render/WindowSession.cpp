/*
 * Opens a platform window, attaches input and rendering to a world, then paces and closes each
 * frame. In open(), both subsystems are fully set up before either is added, so a failure adds
 * neither to the world. Per frame, nextFrameDelta() gives the step for the world and endFrame()
 * finishes drawing, takes a due screenshot and presents; running() reads the state endFrame()
 * leaves.
 */
#include "engine/render/WindowSession.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Screenshot.h"

namespace engine {

Result<std::unique_ptr<WindowSession>> WindowSession::open(World& world, const WindowOptions& options) {
    using R = Result<std::unique_ptr<WindowSession>>;
    std::unique_ptr<WindowSession> s(new WindowSession());
    s->options_ = options;
    s->world_ = &world;
    Result<std::unique_ptr<Platform>> opened = Platform::create(options.platform);
    if (!opened) return R::failure(opened.error());
    s->platform_ = std::move(opened.value());

    auto input = std::make_unique<InputSubsystem>(s->platform_.get());
    if (!options.inputScript.empty())
        if (Status script = input->loadScript(options.inputScript); !script)
            return R::failure(script.error());

    // The callback holds the platform's own address, which stays the same when the session pointer
    // is moved, but it must not be called once the session is gone.
    Platform* platform = s->platform_.get();
    auto render = std::make_unique<RenderSubsystem>(registerRenderAssetKinds(world),
                                                    [platform] { return platform->drawableSize(); });
    if (Status ready = render->init(); !ready) return R::failure(ready.error());
    s->input_ = world.addSubsystem(std::move(input));
    s->render_ = world.addSubsystem(std::move(render));
    return s;
}

WindowSession::~WindowSession() = default;

double WindowSession::nextFrameDelta() {
    const auto now = std::chrono::steady_clock::now();
    const int fps = FramePacing::targetFrameRate();
    double dt = fps > 0 ? 1.0 / fps : 1.0 / 60.0;
    // On the first frame last_ holds no measured time yet, so the target frame time stands.
    if (!first_ && !options_.fixedStep) dt = std::chrono::duration<double>(now - last_).count();
    first_ = false;
    last_ = now;
    return std::clamp(dt, 0.0, 0.25);
}

void WindowSession::endFrame() {
    render_->finishFrame();
    // The tiny slack lets summed frame steps that land just short of the requested time still
    // count.
    if (!options_.screenshotPath.empty() && !shotDone_ &&
        world_->time().unscaledTime + 1e-9 >= options_.screenshotAt) {
        const glm::ivec2 size = platform_->drawableSize();
        if (Status written =
                screenshot::writePng(options_.screenshotPath, screenshot::capture(size.x, size.y))) {
            shotDone_ = true;
            log::info("[Render] screenshot written to {}", options_.screenshotPath);
        } else {
            // shotDone_ stays false here; the error text alone makes running() false.
            failure_ = written.error();
            log::error("[Render] {}", written.error());
        }
    }
    platform_->present();
}

bool WindowSession::running() const {
    if (!failure_.empty() || platform_->quitRequested()) return false;
    return !(shotDone_ && options_.quitAfterScreenshot);
}

}  // namespace engine
