#include "RenderJob.h"

#include "export/ExportNaming.h"
#include "export/LoopRender.h"
#include "export/MidiWriter.h"
#include "export/WavWriter.h"

namespace pelmora::render
{
std::vector<PlannedFile> planFiles (const juce::File& folder, const std::vector<int>& parts, bool wav, bool midi,
                                    const GrooveSettings& settings, double bpm)
{
    std::vector<PlannedFile> files;
    for (const int part : parts)
    {
        const auto name = fileName (settings, part, bpm);
        if (wav)
            files.push_back ({ folder.getChildFile (name + ".wav"), part, true });
        if (midi)
            files.push_back ({ folder.getChildFile (name + ".mid"), part, false });
    }
    return files;
}

bool writePlannedFile (const RenderJob& job, const PlannedFile& planned)
{
    const auto settings = soloCopy (job.settings, planned.part);

    if (planned.wav)
        return writeWav (planned.file, renderLoop (settings, job.mix, job.bpm, job.sampleRate), job.sampleRate);

    return writeMidi (planned.file, buildMidi (settings, job.bpm));
}

juce::File writeAll (const RenderJob& job,
                     const std::function<void (size_t, const PlannedFile&)>& progress,
                     const std::function<void (const juce::File&)>& written)
{
    for (size_t i = 0; i < job.files.size(); ++i)
    {
        const auto& planned = job.files[i];
        progress (i, planned);

        if (! writePlannedFile (job, planned))
            return planned.file;

        written (planned.file);
    }
    return {};
}
} // namespace pelmora::render
