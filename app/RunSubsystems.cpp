#include "app/RunSubsystems.h"

#include <iostream>
#include <string>

#include "app/SdkCommand.h"
#include "app/UiSubsystems.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Vibration.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/WindowSession.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"
#include "game/controls/ControllerFocus.h"
#include "sdk/host/SdkHost.h"
#include "sdk/overlay/OverlayView.h"

namespace {

bool fail(const std::string& why) {
    std::cerr << "nightrun: " << why << "\n";
    return false;
}

/// The input, and in a window the renderer: a headless run only checks the scenes' asset names.
bool addInputAndView(RunSubsystems& run) {
    const AppOptions& o = run.options;
    if (o.headless) {
        engine::registerRenderAssetKinds(run.world);
        run.input = run.world.addSubsystem(std::make_unique<engine::InputSubsystem>());
        if (!o.window.inputScript.empty())
            if (engine::Status script = run.input->loadScript(o.window.inputScript); !script)
                return fail(script.error());
        return true;
    }
    auto opened = engine::WindowSession::open(run.world, o.window);
    if (!opened) return fail(opened.error());
    run.window = std::move(opened.value());
    engine::vibration::setHandler([](int ms) { engine::Haptics::vibrate(float(ms) / 1000.0f); });
    return true;
}

bool addPhysics(RunSubsystems& run) {
    run.world.addSubsystem(std::make_unique<engine::PhysicsSystem>());
    return true;
}

bool addNavigation(RunSubsystems& run) {
    run.world.addSubsystem(std::make_unique<engine::NavigationSystem>());
    return true;
}

/// Headless runs mix on a loopback device in frame time: real playback, nothing heard.
bool addSound(RunSubsystems& run) {
    engine::AudioOptions audio;
    audio.output = run.options.headless ? engine::AudioOutput::Loopback : engine::AudioOutput::Device;
    engine::AudioSystem& sound = engine::AudioSystem::install(run.world, audio);
    // Leaving for the background silences the device at once, from whichever thread brings the
    // news.
    run.lifecycle = engine::Platform::current();
    if (run.lifecycle)
        run.lifecycle->setLifecycleHooks(
            {[&sound] { sound.device().pause(); }, [&sound] { sound.device().resume(); }});
    return true;
}

bool addServices(RunSubsystems& run) {
    return installSdk(run.world, run.options.sdk, run.seed, run.dataDir);
}

/// Tweens, animations, view quality and the interface, which draws over the 3D view.
bool addInterface(RunSubsystems& run) {
    installUiSubsystems(run.world, run.options.ui);
    InstallControllerFocus(run.world);
    return true;
}

/// In a window the interface is painted, and the player answers the ads and the consent form on
/// an overlay over everything; headless runs keep the stand-in that answers by itself, and the
/// interface reads the scripted input.
bool addPainterAndOverlay(RunSubsystems& run) {
    if (!run.window) {
        engine::ui::UiSystem::of(run.world).setInput(&run.input->state());
        return true;
    }
    engine::ui::UiPainter::attach(engine::ui::UiSystem::of(run.world), *run.window);
    if (auto* host = run.world.subsystem<sdk::SdkHost>())
        sdk::overlay::OverlayView::install(run.world, host->runtime());
    return true;
}

/// The subsystems of a run, in the order the world calls them in every frame: input first, the
/// simulation, sound and the services, then the interface after the 3D view it draws over, and
/// the ads' overlay over all.
using Step = bool (*)(RunSubsystems&);
constexpr Step kSteps[] = {
    addInputAndView,       // InputSubsystem; in a window, RenderSubsystem
    addPhysics,            // PhysicsSystem
    addNavigation,         // NavigationSystem
    addSound,              // AudioSystem
    addServices,           // SdkHost
    addInterface,          // Tweens, Animations, ViewQuality, UiSystem, FocusNavigator
    addPainterAndOverlay,  // in a window, OverlayView
};

}  // namespace

RunSubsystems::RunSubsystems(const AppOptions& options, engine::World& world, std::uint64_t seed,
                             std::filesystem::path dataDir, std::unique_ptr<engine::WindowSession>& window)
    : options(options), world(world), seed(seed), dataDir(std::move(dataDir)), window(window) {}

RunSubsystems::~RunSubsystems() {
    if (lifecycle) lifecycle->setLifecycleHooks({});
}

bool installRunSubsystems(RunSubsystems& run) {
    for (auto step : kSteps)
        if (!step(run)) return false;
    return true;
}
