#pragma once

#include <algorithm>
#include <cmath>

namespace pelmora
{
// Trapezoidal (zero-delay-feedback) state-variable filter with float state.
// setup only changes the coefficients; clear the state when a note starts.
struct Svf
{
    struct Outputs
    {
        float low;
        float band;
        float high;
    };

    float ic1eq = 0.0f;
    float ic2eq = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float k = 0.0f;

    void setup (double sampleRate, double cutoffHz, double q) noexcept
    {
        setupWithDamping (sampleRate, cutoffHz, dampingOf (q));
    }

    // The same with the damping k of the resonance q worked out beforehand,
    // for filters that share it.
    void setupWithDamping (double sampleRate, double cutoffHz, float damping) noexcept
    {
        const double fc = std::min (std::max (cutoffHz, 10.0), 0.45 * sampleRate);
        const double g = std::tan (pi * fc / sampleRate);
        k = damping;
        a1 = (float) (1.0 / (1.0 + g * (g + k)));
        a2 = (float) (a1 * g);
        a3 = (float) (a2 * g);
    }

    static float dampingOf (double q) noexcept { return (float) (1.0 / std::max (q, 0.3)); }

    void clearState() noexcept
    {
        ic1eq = 0.0f;
        ic2eq = 0.0f;
    }

    Outputs process (float x) noexcept
    {
        const float diff = x - ic2eq;
        const float band = a1 * ic1eq + a2 * diff;
        const float low = ic2eq + a2 * ic1eq + a3 * diff;
        ic1eq = 2.0f * band - ic1eq;
        ic2eq = 2.0f * low - ic2eq;
        return { low, band, x - k * band - low };
    }

    static constexpr double pi = 3.141592653589793238;
};
} // namespace pelmora
