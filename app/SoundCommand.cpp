/*
 * Adds the command that renders a sound into a WAV file. The parse fills a shared argument block,
 * then the callback passes it to renderSound and turns a failure into a message and exit code 1.
 */
#include "app/SoundCommand.h"

#include <iostream>
#include <memory>

#include "app/OptionChecks.h"
#include "app/SoundRender.h"

void addSoundCommand(CLI::App& app, const AppOptions& options, int& exitCode) {
    CLI::App* sound = app.add_subcommand("sound", "Sound tools");
    sound->require_subcommand(1);
    struct Args {
        std::string name;
        std::filesystem::path wav;
        double seconds = 0.0;
    };
    // Shared with the callback, because the options write into it after this function has
    // returned.
    auto args = std::make_shared<Args>();
    CLI::App* render = sound->add_subcommand(
        "render",
        "Render a sound cue (Scp, HomeMusic, ClickButtonLow, ...) or a clip (sfx_scp) into a WAV file");
    render->add_option("NAME", args->name, "Cue or clip name")->required();
    render->add_option("FILE", args->wav, "The WAV file to write")->required();
    render->add_option("--seconds", args->seconds, "Length to render (default: the clip's length)")
        ->check(FiniteBetween(0.0, kMaxRenderSeconds));
    render->callback([&options, &exitCode, args] {
        // Resolved inside the callback, since the same parse that runs it also fills
        // options.resources.
        const auto resources = options.resources.empty() ? defaultResourceRoot() : options.resources;
        const engine::Status rendered = renderSound(resources, args->name, args->wav, args->seconds);
        if (!rendered) {
            std::cerr << "nightrun: " << rendered.error() << "\n";
            // Written only on failure; on success the caller's starting value stands.
            exitCode = 1;
        }
    });
}
