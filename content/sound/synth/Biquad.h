#pragma once

namespace soundgen {

/// A second-order filter (the audio EQ cookbook forms), transposed direct form II. The coefficients
/// may be set again between samples to sweep the filter.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass, Peak };

    Biquad(Type type, double hz, double q = 0.707, double gainDb = 0.0) : type_(type) { set(hz, q, gainDb); }

    void set(double hz, double q = 0.707, double gainDb = 0.0);
    float process(float x);

private:
    Type type_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

}  // namespace soundgen
