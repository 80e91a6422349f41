#include "ParameterValues.h"

#include "Names.h"
#include "ParameterTable.h"
#include "vocabulary/LoopLength.h"

#include <algorithm>
#include <cmath>

namespace pelmora
{
namespace
{
template <size_t n>
std::array<int, n> positionsOf (const char* const (&list)[n]) noexcept
{
    std::array<int, n> positions {};
    for (size_t i = 0; i < n; ++i)
        positions[i] = ids::indexOf (list[i]);
    return positions;
}

const auto onPositions = positionsOf (ids::partOn);
const auto soundPositions = positionsOf (ids::partSound);
const auto patternPositions = positionsOf (ids::partPattern);
const auto levelPositions = positionsOf (ids::partLevel);
constexpr int chordsPosition = ids::indexOf (ids::chords);
constexpr int keyPosition = ids::indexOf (ids::key);
constexpr int barsPosition = ids::indexOf (ids::bars);
constexpr int swingPosition = ids::indexOf (ids::swing);
constexpr int spacePosition = ids::indexOf (ids::space);
constexpr int bpmPosition = ids::indexOf (ids::bpm);
constexpr int volumePosition = ids::indexOf (ids::volume);

constexpr float defaultSwingPercent = 15.0f;
constexpr float defaultSpacePercent = 25.0f;
constexpr float defaultTempo = 124.0f;

float plainOr (const ParameterValues& values, int position, float fallback) noexcept
{
    const float v = values[(size_t) position];
    return std::isfinite (v) ? v : fallback;
}

int indexOr (const ParameterValues& values, int position, int fallback) noexcept
{
    const float v = values[(size_t) position];
    return std::isfinite (v) ? (int) v : fallback;
}
} // namespace

ParameterValues defaultValues()
{
    ParameterValues values {};
    const auto& table = parameterTable();
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = table[i].defaultValue;
    return values;
}

GrooveSettings grooveSettingsOf (const ParameterValues& values) noexcept
{
    const GrooveSettings defaults;
    GrooveSettings s;
    for (size_t p = 0; p < s.partOn.size(); ++p)
    {
        s.partOn[p] = plainOr (values, onPositions[p], 1.0f) > 0.5f;
        s.sound[p] = indexOr (values, soundPositions[p], defaults.sound[p]);
        s.pattern[p] = indexOr (values, patternPositions[p], defaults.pattern[p]);
        s.levelDb[p] = plainOr (values, levelPositions[p], defaults.levelDb[p]);
    }
    s.chords = indexOr (values, chordsPosition, defaults.chords);
    s.key = indexOr (values, keyPosition, defaults.key);

    s.bars = barsOfChoice (values[(size_t) barsPosition]);
    s.swing = plainOr (values, swingPosition, defaultSwingPercent) / 100.0f; // percent to 0..1, correctly rounded
    return s;
}

GrooveMix grooveMixOf (const ParameterValues& values) noexcept
{
    const GrooveMix defaults;
    GrooveMix m;
    for (size_t p = 0; p < m.levelDb.size(); ++p)
        m.levelDb[p] = plainOr (values, levelPositions[p], defaults.levelDb[p]);
    m.space = plainOr (values, spacePosition, defaultSpacePercent) / 100.0f;
    m.volumeDb = plainOr (values, volumePosition, defaults.volumeDb);
    return m;
}

double tempoOf (const ParameterValues& values) noexcept
{
    return (double) plainOr (values, bpmPosition, defaultTempo);
}

ParameterValues valuesOfState (const std::vector<SavedValue>& saved)
{
    auto values = defaultValues();
    const auto& table = parameterTable();

    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto entry = std::find_if (saved.begin(), saved.end(),
                                         [&] (const SavedValue& v) { return v.id == table[i].id; });
        if (entry != saved.end() && entry->value.has_value())
            values[i] = table[i].held ((float) *entry->value);
    }
    return values;
}

std::vector<std::pair<int, int>> randomChoices (juce::Random& random, const RandomKeeps& keeps)
{
    std::vector<std::pair<int, int>> choices;
    auto choose = [&] (int keep, int position, const juce::StringArray& names) {
        const int index = random.nextInt (names.size());
        if (! keeps.isKept (keep))
            choices.emplace_back (position, index);
    };

    for (int part = 0; part < ids::numParts; ++part)
    {
        choose (part, soundPositions[(size_t) part], soundNames (part));
        choose (part, patternPositions[(size_t) part], rhythmNames (part));
    }
    choose (RandomKeeps::chords, chordsPosition, progressionNames());
    return choices;
}
} // namespace pelmora
