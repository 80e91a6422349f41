#include "Grooves.h"

namespace pelmora::grooves
{
GrooveSettings busySettings()
{
    GrooveSettings s;
    s.sound = { 3, 1, 1, 3 };   // "Long Sub", "Big Room", "Metallic", "Rave"
    s.pattern = { 0, 3, 1, 1 }; // "2 & 4 + fill", "16ths + open", "Chicago"
    s.swing = 0.3f;
    return s;
}

GrooveSettings padSettings()
{
    auto s = busySettings();
    s.sound[3] = 6;   // "Warm Pad"
    s.pattern[3] = 4; // "Long chords"
    return s;
}

GrooveMix mixWithSpace (float space)
{
    GrooveMix m;
    m.space = space;
    return m;
}

std::vector<Groove> measuredGrooves()
{
    return { { "default", GrooveSettings {}, GrooveMix {} },
             { "busy", busySettings(), mixWithSpace (1.0f) },
             { "pad", padSettings(), mixWithSpace (1.0f) } };
}

bool findGroove (const std::string& name, Groove& groove)
{
    for (const auto& g : measuredGrooves())
    {
        if (g.name == name)
        {
            groove = g;
            return true;
        }
    }
    return false;
}
} // namespace pelmora::grooves
