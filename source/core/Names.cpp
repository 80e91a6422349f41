#include "Names.h"

namespace pelmora
{
namespace
{
const juce::StringArray& pick (int part, const juce::StringArray& kick, const juce::StringArray& clap,
                               const juce::StringArray& hats, const juce::StringArray& stabs)
{
    switch (part)
    {
        case 0: return kick;
        case 1: return clap;
        case 2: return hats;
        default: return stabs;
    }
}
} // namespace

const juce::StringArray& partNames()
{
    static const juce::StringArray names { "Kick", "Clap", "Hats", "Stabs" };
    return names;
}

const juce::StringArray& soundNames (int part)
{
    static const juce::StringArray kick { "Classic House", "Deep Round", "Punchy", "Long Sub",
                                          "Tight Club", "Disco Thump", "Analog Boom", "Lo-Fi Box" };
    static const juce::StringArray clap { "Classic Clap", "Big Room", "Snap", "Rim" };
    static const juce::StringArray hats { "Crisp", "Metallic", "Shaker", "Dusty" };
    static const juce::StringArray stabs { "Organ", "Piano", "Deep Chord", "Rave",
                                           "Pluck", "Brass", "Warm Pad", "Vocal" };
    return pick (part, kick, clap, hats, stabs);
}

const juce::StringArray& rhythmNames (int part)
{
    static const juce::StringArray kick { "Four on the floor", "Four + pickup", "Shuffle kick", "Half time" };
    static const juce::StringArray clap { "2 & 4", "2 & 4 + ghosts", "Only 4", "2 & 4 + fill" };
    static const juce::StringArray hats { "Offbeat open", "16ths + open", "Swing offbeat", "Tight 8ths" };
    static const juce::StringArray stabs { "Offbeats", "Chicago", "Deep sync",
                                           "Pumping 8ths", "Long chords", "Call & answer" };
    return pick (part, kick, clap, hats, stabs);
}

const juce::StringArray& progressionNames()
{
    static const juce::StringArray names { "Deep minor", "Classic house", "Garage lift",
                                           "Soulful", "One chord", "Uplifting" };
    return names;
}

const juce::StringArray& keyNames()
{
    static const juce::StringArray names { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return names;
}

const juce::StringArray& barChoices()
{
    static const juce::StringArray names { "1", "2", "4" };
    return names;
}

const juce::StringArray& lightChoices()
{
    static const juce::StringArray names { "Full", "Calm" };
    return names;
}
} // namespace pelmora
