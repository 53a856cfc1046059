#pragma once

namespace soundgen {

/// A band-limited (polyBLEP) oscillator whose frequency may change every sample.
class Oscillator {
public:
    enum class Shape { Sine, Saw, Square, Triangle };

    explicit Oscillator(Shape shape, double phase = 0.0) : shape_(shape), phase_(phase) {}

    /// The next sample at `hz`, in [-1, 1].
    float next(double hz);
    double phase() const { return phase_; }

private:
    Shape shape_;
    double phase_;
};

}  // namespace soundgen
