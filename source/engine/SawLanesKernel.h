#pragma once

// The saw voices rendered side by side, one voice per vector lane: the same
// steps as rendering each voice alone, in the same order, on every lane, so
// each lane's samples are the voice's own to the bit. Included by one source
// file per instruction set; everything here depends on the instruction set's
// type, so what each file compiles stays its own. The serial parts of a voice
// (its envelope, the filter updates) are calls into StabVoice.cpp: besides
// copying, only the vector steps are done here, no scalar arithmetic a
// compiler could fuse into multiply-adds for AVX2.

#include "FastTanh.h"
#include "LaneConversions.h"
#include "SawLanes.h"
#include "StabVoice.h"

#include <algorithm>

namespace pelmora
{
// The tanh of one float, for the rare lanes outside the shared-division range.
float preciseTanhOf (float x) noexcept;

template <typename Arch>
struct SawLanes
{
    using Doubles = xsimd::batch<double, Arch>; // one lane per voice
    using Floats = xsimd::batch<float, Arch>;   // the voices' left lanes, then their right lanes
    using DoubleMask = xsimd::batch_bool<double, Arch>;
    using FloatMask = xsimd::batch_bool<float, Arch>;

    static constexpr int lanes = (int) Doubles::size;
    static constexpr int width = (int) Floats::size;
    static constexpr int maxSaws = StabVoice::maxSaws;
    static constexpr int interval = StabVoice::filterUpdateInterval;
    static_assert (width == 2 * lanes, "a float vector holds both channels of the voices");
    static_assert (lanes <= SawLaneGroup::maxLanes, "a group holds at most four voices");

    // Per-note constants and the oscillators' and filters' state, lane by lane.
    alignas (64) double phases[maxSaws][lanes] {};
    alignas (64) double increments[maxSaws][lanes] {};
    alignas (64) float weights[maxSaws][width] {};
    alignas (64) float sawCounts[width] {};
    alignas (64) float sawScales[width] {};
    alignas (64) float integrator1[width] {};
    alignas (64) float integrator2[width] {};
    alignas (64) float coefficient1[width] {};
    alignas (64) float coefficient2[width] {};
    alignas (64) float coefficient3[width] {};
    alignas (64) float soundDrives[width] {};
    alignas (64) float drives[width] {};
    alignas (64) float driveScales[width] {};
    alignas (64) float gains[width] {};
    using LevelRows = float[SawLaneGroup::maxRun][width];
    LevelRows* levelRows = nullptr; // every sample's output level, lane by lane (SawLaneGroup::levels)
    int startAges[lanes] {};
    int rendered[lanes] {};
    StabVoice* voices[lanes] {};
    int voiceCount = 0;
    int mostSaws = 0;
    bool anyDriven = false;

    static void render (SawLaneGroup& group, int numSamples) noexcept
    {
        SawLanes work;
        work.levelRows = reinterpret_cast<LevelRows*> (group.levels);
        work.load (group, numSamples);

        int longest = 0;
        bool sameSaws = true;
        for (int l = 0; l < work.voiceCount; ++l)
        {
            longest = std::max (longest, work.rendered[l]);
            sameSaws = sameSaws && work.voices[l]->sawCount == work.mostSaws;
        }

        // Lanes of voices with fewer saws than others leave the extra ones out.
        switch (work.mostSaws * 2 + (sameSaws ? 0 : 1))
        {
            case 2: work.template run<1, false> (longest, group.output); break;
            case 4: work.template run<2, false> (longest, group.output); break;
            case 5: work.template run<2, true> (longest, group.output); break;
            case 6: work.template run<3, false> (longest, group.output); break;
            case 7: work.template run<3, true> (longest, group.output); break;
            case 8: work.template run<4, false> (longest, group.output); break;
            case 9: work.template run<4, true> (longest, group.output); break;
            default: break;
        }

        work.store();
        for (int l = 0; l < work.voiceCount; ++l)
            group.rendered[l] = work.rendered[l];
    }

    void load (const SawLaneGroup& group, int numSamples) noexcept
    {
        // Lanes without a voice, and samples after a voice ends, keep earlier
        // finite levels: their output is never used.
        auto& levels = *levelRows;
        voiceCount = std::min (group.count, lanes);
        for (int l = 0; l < voiceCount; ++l)
        {
            StabVoice& v = *group.voices[l];
            voices[l] = &v;
            startAges[l] = v.age;
            rendered[l] = v.renderLevels (&levels[0][l], width, lanes, numSamples);

            mostSaws = std::max (mostSaws, v.sawCount);
            for (int j = 0; j < v.sawCount; ++j)
            {
                phases[j][l] = v.phases[j];
                increments[j][l] = v.increments[j];
                weights[j][l] = v.sawLeftWeights[j];
                weights[j][lanes + l] = v.sawRightWeights[j];
            }

            const bool driven = v.sound.drive > 0.0f;
            anyDriven = anyDriven || driven;
            gains[l] = v.outputGain (1.0f - v.pan);
            gains[lanes + l] = v.outputGain (v.pan);
            for (const int side : { l, lanes + l })
            {
                sawCounts[side] = (float) v.sawCount;
                sawScales[side] = v.sawScale;
                soundDrives[side] = v.sound.drive;
                drives[side] = v.driveFactor;
                driveScales[side] = v.driveScale;
            }
            loadFilter (l, v.filterLeft);
            loadFilter (lanes + l, v.filterRight);
        }
    }

    void loadFilter (int side, const Svf& filter) noexcept
    {
        integrator1[side] = filter.ic1eq;
        integrator2[side] = filter.ic2eq;
        loadCoefficients (side, filter);
    }

    void loadCoefficients (int side, const Svf& filter) noexcept
    {
        coefficient1[side] = filter.a1;
        coefficient2[side] = filter.a2;
        coefficient3[side] = filter.a3;
    }

    // The voices keep the oscillators' and filters' state where their rendering stopped.
    void store() noexcept
    {
        for (int l = 0; l < voiceCount; ++l)
        {
            StabVoice& v = *voices[l];
            for (int j = 0; j < v.sawCount; ++j)
                v.phases[j] = phases[j][l];
            v.filterLeft.ic1eq = integrator1[l];
            v.filterLeft.ic2eq = integrator2[l];
            v.filterRight.ic1eq = integrator1[lanes + l];
            v.filterRight.ic2eq = integrator2[lanes + l];
        }
    }

    // The filters of the voices at a multiple of 16 samples into their note at
    // sample k move on, if the voice still sounds there.
    void updateFiltersDue (int k) noexcept
    {
        StabVoice::SweepMemo memo;
        for (int l = 0; l < voiceCount; ++l)
        {
            const int age = startAges[l] + k;
            if (k < rendered[l] && age % interval == 0)
            {
                voices[l]->sweepFilterAt (age, memo);
                loadCoefficients (l, voices[l]->filterLeft);
                loadCoefficients (lanes + l, voices[l]->filterRight);
            }
        }
    }

    int nextFilterUpdate (int k) const noexcept
    {
        int next = k + interval;
        for (int l = 0; l < voiceCount; ++l)
            if (k < rendered[l])
                next = std::min (next, k + interval - (startAges[l] + k) % interval);
        return next;
    }

    // One band-limited saw sample of each lane at its phase, which then advances.
    static Doubles sawStep (Doubles& phase, Doubles increment, Doubles upperEdge) noexcept
    {
        const Doubles p = phase;
        Doubles value = p * 2.0 - 1.0;

        // The polynomial step correction, near the wrap only.
        const DoubleMask rising = p < increment;
        const DoubleMask falling = p > upperEdge;
        if (xsimd::any (rising || falling))
        {
            const Doubles x = xsimd::select (rising, p, p - 1.0) / increment;
            const Doubles twoX = x * 2.0;
            const Doubles squared = x * x;
            const Doubles correction = xsimd::select (rising, twoX - squared - 1.0,
                                                      xsimd::select (falling, squared + twoX + 1.0, Doubles (0.0)));
            value = value - correction;
        }

        const Doubles next = p + increment;
        phase = xsimd::select (next >= 1.0, next - 1.0, next);
        return value;
    }

    // tanh(x v) / v * 1.6 with v = drive * 3 + 1, on the lanes of driven voices.
    Floats saturate (Floats filtered, Floats drive, Floats driveScale, FloatMask driven) const noexcept
    {
        const Floats scaled = filtered * drive;
        Doubles tanhA, tanhB;
        tanhDetail::padePair (lanes::lowHalf (scaled), lanes::highHalf (scaled), tanhA, tanhB);
        Floats shaped = lanes::toFloats (tanhA, tanhB);

        // A float lies within the range exactly when its double does.
        const FloatMask inRange = xsimd::abs (scaled) <= (float) tanhDetail::padeLimit;
        if (! xsimd::all (inRange))
            shaped = saturateOneByOne (scaled, shaped, inRange);

        return xsimd::select (driven, shaped * driveScale, filtered);
    }

    // The voices where either side leaves the shared range take both sides alone.
    static Floats saturateOneByOne (Floats scaled, Floats shaped, FloatMask inRange) noexcept
    {
        alignas (64) float in[width], out[width], ok[width];
        scaled.store_aligned (in);
        shaped.store_aligned (out);
        xsimd::select (inRange, Floats (1.0f), Floats (0.0f)).store_aligned (ok);
        for (int l = 0; l < lanes; ++l)
        {
            if (ok[l] == 0.0f || ok[lanes + l] == 0.0f)
            {
                out[l] = preciseTanhOf (in[l]);
                out[lanes + l] = preciseTanhOf (in[lanes + l]);
            }
        }
        return Floats::load_aligned (out);
    }

    // Samples [0, numSamples) of every lane, with the filters moving on where due.
    template <int saws, bool someHaveFewer>
    void run (int numSamples, float* output) noexcept
    {
        Doubles phase[saws], increment[saws], upperEdge[saws];
        Floats weight[saws];
        FloatMask sounding[saws];
        const Floats counts = Floats::load_aligned (sawCounts);
        for (int j = 0; j < saws; ++j)
        {
            phase[j] = Doubles::load_aligned (phases[j]);
            increment[j] = Doubles::load_aligned (increments[j]);
            upperEdge[j] = Doubles (1.0) - increment[j];
            weight[j] = Floats::load_aligned (weights[j]);
            sounding[j] = counts > (float) j;
        }

        const Floats sawScale = Floats::load_aligned (sawScales);
        const Floats drive = Floats::load_aligned (drives);
        const Floats driveScale = Floats::load_aligned (driveScales);
        const FloatMask driven = Floats::load_aligned (soundDrives) > 0.0f;
        const Floats gain = Floats::load_aligned (gains);
        Floats a1, a2, a3;
        Floats ic1 = Floats::load_aligned (integrator1);
        Floats ic2 = Floats::load_aligned (integrator2);

        int nextUpdate = 0;
        for (int k = 0; k < numSamples; ++k)
        {
            if (k == nextUpdate)
            {
                updateFiltersDue (k);
                nextUpdate = nextFilterUpdate (k);
                a1 = Floats::load_aligned (coefficient1);
                a2 = Floats::load_aligned (coefficient2);
                a3 = Floats::load_aligned (coefficient3);
            }

            Floats sum (0.0f);
            for (int j = 0; j < saws; ++j)
            {
                const Doubles saw = sawStep (phase[j], increment[j], upperEdge[j]);
                const Floats both = lanes::toFloats (saw, saw);
                if (someHaveFewer)
                    sum = xsimd::select (sounding[j], sum + weight[j] * both, sum);
                else
                    sum = sum + weight[j] * both;
            }

            // The trapezoidal state-variable filter's low-pass output (Svf::process).
            const Floats x = sum * sawScale;
            const Floats diff = x - ic2;
            const Floats band = a1 * ic1 + a2 * diff;
            const Floats low = ic2 + a2 * ic1 + a3 * diff;
            ic1 = band * 2.0f - ic1;
            ic2 = low * 2.0f - ic2;

            const Floats shaped = anyDriven ? saturate (low, drive, driveScale, driven) : low;
            (Floats::load_aligned ((*levelRows)[k]) * shaped * gain).store_unaligned (output + k * width);
        }

        for (int j = 0; j < saws; ++j)
            phase[j].store_aligned (phases[j]);
        ic1.store_aligned (integrator1);
        ic2.store_aligned (integrator2);
    }
};
} // namespace pelmora
