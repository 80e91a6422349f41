#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
// A voice's fade-out, checked against an unfaded twin with the same seed: from
// the fade's start the voice is written fadeSamples - 1 more times with gains
// fadeSamples / divisor, (fadeSamples - 1) / divisor, ... 2 / divisor, then ends.
struct FadeCase
{
    const char* name;
    bool kick; // else a hat
    double sampleRate;
    int sound;
    int note;
    int fadeSamples;
    double divisor;
};

template <typename Voice, typename Start>
void checkFade (const FadeCase& c, Start start)
{
    Voice a, b;
    a.sampleRate = b.sampleRate = c.sampleRate;
    start (a);
    start (b);

    const int lead = 300;
    const int length = lead + c.fadeSamples + 50;
    test::StereoSignal outA (length), outB (length);
    a.render (outA.left.data(), outA.right.data(), lead);
    b.render (outB.left.data(), outB.right.data(), lead);
    b.startFade();
    a.render (outA.left.data() + lead, outA.right.data() + lead, length - lead);
    b.render (outB.left.data() + lead, outB.right.data() + lead, length - lead);

    for (int k = 0; k < length - lead; ++k)
    {
        const auto i = (size_t) (lead + k);
        const double gain = k < c.fadeSamples - 1 ? (c.fadeSamples - k) / c.divisor : 0.0;
        ASSERT_NEAR (outB.left[i], outA.left[i] * gain, 1e-7 + 1e-6 * std::abs (outA.left[i])) << "fade sample " << k;
        ASSERT_NEAR (outB.right[i], outA.right[i] * gain, 1e-7 + 1e-6 * std::abs (outA.right[i])) << "fade sample " << k;
    }
    EXPECT_FALSE (b.active);
    EXPECT_TRUE (a.active);
    EXPECT_GT (test::rms (outA.left, lead, lead + c.fadeSamples), 1e-3); // there was something to fade
}

class VoiceFade : public testing::TestWithParam<FadeCase>
{};

TEST_P (VoiceFade, RampsDownThenEnds)
{
    const auto& c = GetParam();
    if (c.kick)
        checkFade<KickVoice> (c, [&] (KickVoice& v) { v.start (0.9f, c.sound, 12345u); });
    else
        checkFade<HatVoice> (c, [&] (HatVoice& v) { v.start (0.9f, c.note, c.sound, 4242u); });
}

INSTANTIATE_TEST_SUITE_P (Voices, VoiceFade,
                          testing::Values (FadeCase { "Kick48k", true, 48000.0, 3, 36, 192, 192.0 },
                                           FadeCase { "Kick44k", true, 44100.0, 0, 36, 176, 176.0 },
                                           FadeCase { "OpenHat44k", false, 44100.0, 0, 46, 132, 132.3 },
                                           FadeCase { "ClosedDustyHat96k", false, 96000.0, 3, 42, 288, 288.0 }),
                          [] (const testing::TestParamInfo<FadeCase>& testInfo) { return std::string (testInfo.param.name); });
} // namespace
} // namespace pelmora
