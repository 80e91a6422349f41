#include "Controls.h"

#include "core/ParameterTable.h"

#include <cmath>

namespace pelmora::ardour
{
namespace
{
bool near (double a, double b)
{
    return std::abs (a - b) <= 1e-4 * std::max (1.0, std::abs (b));
}

const Control* findControl (const ControlList& controls, const juce::String& name)
{
    for (const auto& control : controls)
        if (control.name == name)
            return &control;
    return nullptr;
}

bool isParameterName (const juce::String& name)
{
    for (const auto& spec : parameterTable())
        if (spec.name == name)
            return true;
    return false;
}

// The range and default a format shows for a parameter.
struct Shown
{
    double lower, upper, defaultValue;
};

Shown expectedShown (const ParameterSpec& spec, Ranges ranges)
{
    if (ranges == Ranges::normalised)
        return { 0.0, 1.0, (double) spec.range.convertTo0to1 (spec.defaultValue) };
    return { (double) spec.range.start, (double) spec.range.end, (double) spec.defaultValue };
}

// A control's value in the parameter's own units, as its text.
juce::String plainText (const ParameterSpec& spec, const Control& control, Ranges ranges)
{
    const auto plain = ranges == Ranges::normalised ? spec.range.convertFrom0to1 ((float) control.value)
                                                    : (float) control.value;
    return spec.textOf (plain);
}

void checkKind (const ParameterSpec& spec, const Control& control, Report& report)
{
    switch (spec.kind)
    {
        case ParameterKind::toggle:
            report.expect (control.toggled, spec.name + " is not shown as a switch (toggled)");
            break;
        case ParameterKind::choice:
            if (report.expect (control.enumeration, spec.name + " is not shown as a list of choices (enumeration)"))
                report.expect (control.scalePoints == spec.choices,
                               spec.name + " offers the choices \"" + control.scalePoints.joinIntoString ("|")
                                   + "\", not \"" + spec.choices.joinIntoString ("|") + "\"");
            break;
        case ParameterKind::number:
            break;
    }
}

void checkOne (const ParameterSpec& spec, const Control& control, Ranges ranges, Report& report)
{
    const auto shown = expectedShown (spec, ranges);
    report.note (juce::String::formatted ("  %-12s [%g, %g] default %g", spec.name.toRawUTF8(), control.lower,
                                          control.upper, control.defaultValue)
                 + (control.toggled ? " toggled" : "") + (control.enumeration ? " enumeration" : "")
                 + (control.integer ? " integer" : ""));

    report.expect (near (control.lower, shown.lower) && near (control.upper, shown.upper),
                   spec.name + " has the range [" + juce::String (control.lower) + ", " + juce::String (control.upper)
                       + "], not [" + juce::String (shown.lower) + ", " + juce::String (shown.upper) + "]");
    report.expect (near (control.defaultValue, shown.defaultValue),
                   spec.name + " has the default " + juce::String (control.defaultValue) + ", not "
                       + juce::String (shown.defaultValue));
    report.expect (near (control.value, shown.defaultValue),
                   spec.name + " starts at " + juce::String (control.value) + ", not at its default "
                       + juce::String (shown.defaultValue));
    if (ranges == Ranges::plain)
        checkKind (spec, control, report);
}
} // namespace

bool readControls (const juce::File& file, ControlList& controls, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "Ardour's run left no " + file.getFullPathName() + " (see the session test's output)";
        return false;
    }
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    lines.removeEmptyStrings();
    for (const auto& line : lines)
    {
        const auto fields = juce::StringArray::fromTokens (line, "\t", "");
        if (fields.size() < 10)
        {
            error = file.getFileName() + ": unreadable line \"" + line + "\"";
            return false;
        }
        Control control;
        control.n = fields[0].getIntValue();
        control.name = fields[2];
        control.lower = fields[3].getDoubleValue();
        control.upper = fields[4].getDoubleValue();
        control.defaultValue = fields[5].getDoubleValue();
        control.value = fields[6].getDoubleValue();
        control.toggled = fields[7] == "1";
        control.enumeration = fields[8] == "1";
        control.integer = fields[9] == "1";
        control.scalePoints = juce::StringArray::fromTokens (fields[10], "|", "");
        control.scalePoints.removeEmptyStrings();
        control.scalePoints.trim(); // as a user reads them: a space at a label's end shows nothing
        controls.push_back (control);
    }
    return true;
}

bool parseRanges (const juce::String& text, Ranges& ranges)
{
    if (text != "normalised" && text != "plain")
        return false;
    ranges = text == "plain" ? Ranges::plain : Ranges::normalised;
    return true;
}

void checkControls (const ControlList& controls, Ranges ranges, Report& report)
{
    report.note ("Ardour lists " + juce::String ((int) controls.size()) + " input controls:");
    int previous = -1;
    for (const auto& spec : parameterTable())
    {
        const auto* control = findControl (controls, spec.name);
        if (! report.expect (control != nullptr, "Ardour shows no control named \"" + spec.name + "\""))
            continue;
        report.expect (control->n > previous, spec.name + " is out of order (control " + juce::String (control->n) + ")");
        previous = control->n;
        checkOne (spec, *control, ranges, report);
    }

    for (const auto& control : controls)
        if (! isParameterName (control.name))
            report.note ("  (also: " + control.name + ")");
}

void checkReopened (const ControlList& fresh, const ControlList& changed, const ControlList& reopened, Ranges ranges,
                    Report& report)
{
    int changes = 0;
    for (const auto& spec : parameterTable())
    {
        const auto* before = findControl (fresh, spec.name);
        const auto* set = findControl (changed, spec.name);
        const auto* after = findControl (reopened, spec.name);
        if (! report.expect (before != nullptr && set != nullptr && after != nullptr,
                             "Ardour shows no control named \"" + spec.name + "\" in every list"))
            continue;
        if (! near (set->value, before->value))
        {
            ++changes;
            report.note ("  " + spec.name + ": " + plainText (spec, *before, ranges) + " changed to "
                         + plainText (spec, *set, ranges) + ", reopened as " + plainText (spec, *after, ranges));
        }
        report.expect (near (after->value, set->value),
                       spec.name + " was saved as " + plainText (spec, *set, ranges) + " (" + juce::String (set->value)
                           + ") but reopened as " + plainText (spec, *after, ranges) + " ("
                           + juce::String (after->value) + ")");
    }
    report.expect (changes > 0, "the session script changed no control before saving");
}
} // namespace pelmora::ardour
