/*
 * Generates repeatable noise from one seeded integer state. Every colour draws from that state, so
 * the order of calls determines the values.
 */
#include "content/sound/synth/Noise.h"

namespace soundgen {

float Noise::uniform() {
    // xorshift32: the same sequence on every platform and compiler.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the largest result stays below 1.
    return float(state_ >> 8) / float(1u << 24);
}

float Noise::pink() {
    const float w = white();
    b0_ = 0.99886f * b0_ + w * 0.0555179f;
    b1_ = 0.99332f * b1_ + w * 0.0750759f;
    b2_ = 0.96900f * b2_ + w * 0.1538520f;
    b3_ = 0.86650f * b3_ + w * 0.3104856f;
    b4_ = 0.55000f * b4_ + w * 0.5329522f;
    b5_ = -0.7616f * b5_ - w * 0.0168980f;
    const float out = b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + w * 0.5362f;
    // Set after out is summed, so this term arrives one sample late.
    b6_ = w * 0.115926f;
    return out * 0.11f;
}

float Noise::brown() {
    brown_ = 0.998f * brown_ + 0.04f * white();
    return brown_ * 2.5f;
}

}  // namespace soundgen
