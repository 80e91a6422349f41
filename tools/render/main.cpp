// pelmora-render: renders the groove offline into loop-ready WAV and MIDI files,
// with the plug-in's own parameter table, state reader and export code.
#include "OutputFolder.h"
#include "ProgressLine.h"
#include "RenderJob.h"
#include "RenderOptions.h"
#include "RenderSettings.h"

#include "export/ExportNaming.h"

#include <PelmoraVersion.h>

#include <iostream>

namespace
{
constexpr int exitOk = 0;
constexpr int exitBadInput = 2;

int fail (const juce::String& message)
{
    std::cerr << "pelmora-render: " << message << std::endl;
    return exitBadInput;
}

juce::StringArray argumentsOf (int argc, char** argv)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
    return arguments;
}

int render (const pelmora::render::RenderOptions& options)
{
    using namespace pelmora;
    using namespace pelmora::render;

    if (options.list)
    {
        std::cout << describeParameters() << std::flush;
        return exitOk;
    }

    auto values = defaultValues();
    if (auto error = applySettings (values, options); error.isNotEmpty())
        return fail (error);

    RenderJob job;
    job.settings = grooveSettingsOf (values);
    job.mix = grooveMixOf (values);
    job.bpm = exportTempo (options.bpm, (float) tempoOf (values));
    job.sampleRate = options.sampleRate;

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (options.outDir);
    job.files = planFiles (folder, options.parts, options.wav, options.midi, job.settings, job.bpm);

    if (auto error = prepareOutputFolder (folder, options.outDir); error.isNotEmpty())
        return fail (error);

    ProgressLine progress (job.files.size() > 1 && ProgressLine::stderrIsTerminal());
    const auto total = juce::String ((int) job.files.size());

    const auto failed = writeAll (
        job,
        [&] (size_t index, const PlannedFile& planned) { progress.show ("Rendering " + juce::String ((int) index + 1) + "/" + total + ": " + planned.file.getFileName()); },
        [&] (const juce::File& written) {
            progress.clear();
            std::cout << written.getFullPathName() << std::endl;
        });

    progress.clear();
    if (failed != juce::File())
        return fail ("could not write " + failed.getFullPathName());

    return exitOk;
}
} // namespace

int main (int argc, char** argv)
{
    const auto parsed = pelmora::render::parseArguments (argumentsOf (argc, argv));
    if (parsed.error.isNotEmpty())
        return fail (parsed.error);

    if (parsed.options.help)
    {
        std::cout << pelmora::render::usageText() << std::flush;
        return exitOk;
    }
    if (parsed.options.version)
    {
        std::cout << "pelmora-render " << PELMORA_VERSION_STRING << std::endl;
        return exitOk;
    }

    return render (parsed.options);
}
