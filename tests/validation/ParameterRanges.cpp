#include "ParameterRanges.h"

#include "processor/Processor.h"

#include <cmath>

namespace pelmora::validate
{
ParameterRanges::ParameterRanges()
{
    Processor reference;
    for (auto* parameter : reference.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto& range = ranged->getNormalisableRange();
            ranges[ranged->getParameterID()] = { range.start, range.end, range.interval };
        }
}

juce::String ParameterRanges::problemsIn (const juce::XmlElement& state) const
{
    juce::StringArray problems;
    for (auto* param : state.getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = param->getStringAttribute ("id");
        const auto found = ranges.find (id);
        if (found == ranges.end())
            continue;

        const auto& r = found->second;
        const double value = param->getDoubleAttribute ("value", std::nan (""));
        const bool onStep = r.interval <= 0.0f
            || std::abs (std::remainder (value - r.start, (double) r.interval)) < 1.0e-3 * r.interval;

        if (! std::isfinite (value) || value < r.start || value > r.end || ! onStep)
            problems.add (id + " = " + param->getStringAttribute ("value"));
    }
    return problems.joinIntoString (", ");
}

} // namespace pelmora::validate
