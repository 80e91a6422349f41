#include "ValidationOptions.h"

namespace pelmora::validate
{
ValidationOptions parseOptions (const juce::StringArray& arguments, const juce::String& defaultBundle)
{
    ValidationOptions options;
    options.bundlePath = defaultBundle;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();

        if (argument == "--help" || argument == "-h")
            options.showHelp = true;
        else if (argument == "--list")
            options.listChecks = true;
        else if (argument == "--level" && hasValue)
        {
            options.level = arguments[++i].getIntValue();
            if (options.level < 1 || options.level > 3)
                options.error = "--level must be 1, 2 or 3";
        }
        else if (argument == "--bundle" && hasValue)
            options.bundlePath = arguments[++i];
        else if (argument == "--seed" && hasValue)
            options.seed = arguments[++i].getLargeIntValue();
        else if (argument == "--only" && hasValue)
            options.only.addTokens (arguments[++i], ",", {});
        else
            options.error = "unknown or incomplete argument: " + argument;
    }
    return options;
}

juce::String usageText()
{
    return "pelmora-validate [--level 1|2|3] [--bundle PATH] [--seed N] [--only NAME,NAME] [--list]\n"
           "Loads TWK Pelmora.vst3 (or the .lv2 bundle given) as a host does and validates it.\n"
           "Level 1 takes a minute or two,\n"
           "level 2 several minutes, level 3 is a soak. Run under a display (xvfb-run -a) for the editor.\n";
}
} // namespace pelmora::validate
