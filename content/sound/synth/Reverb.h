#pragma once
#include <vector>

#include "content/sound/synth/Signal.h"

namespace soundgen {

/// A stereo Schroeder-Moorer reverb: eight damped feedback combs and four allpasses per channel,
/// the right channel's delays slightly longer for width.
class Reverb {
public:
    struct Settings {
        float size = 0.8f;     // 0..1, longer tail when larger
        float damping = 0.4f;  // 0..1, darker tail when larger
        float wet = 0.3f;
        float dry = 1.0f;
        float width = 1.0f;
        double preDelay = 0.02;  // seconds
    };

    explicit Reverb(const Settings& s);

    /// A copy of `in` with the reverb applied, `tail` seconds longer; a mono input stays mono.
    Signal apply(const Signal& in, double tail);

private:
    struct Comb {
        std::vector<float> buffer;
        size_t index = 0;
        float store = 0.0f;
        float process(float x, float feedback, float damp);
    };
    struct Allpass {
        std::vector<float> buffer;
        size_t index = 0;
        float process(float x);
    };

    Settings settings_;
    std::vector<Comb> combs_[2];
    std::vector<Allpass> allpasses_[2];
};

}  // namespace soundgen
