#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace pelmora::validate
{
// The plain range of every parameter of TWK Pelmora, taken from the plug-in's own
// parameter layout, to judge the values a saved state carries.
class ParameterRanges
{
public:
    ParameterRanges();

    // Empty when every PARAM of the state block has a finite value inside its
    // parameter's range and on its step; else what is wrong.
    juce::String problemsIn (const juce::XmlElement& state) const;

    int size() const { return (int) ranges.size(); }

private:
    struct Range
    {
        float start, end, interval;
    };
    std::map<juce::String, Range> ranges;
};
} // namespace pelmora::validate
