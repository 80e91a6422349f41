// The standalone app's window says when no audio comes out: its editor shows the
// notice while the audio device asks for no blocks, and not once it does. In a
// plug-in host there is no notice at all.
#include "editor/Editor.h"
#include "gui/GuiTestSupport.h"
#include "processor/Processor.h"

#include <gtest/gtest.h>

namespace pelmora
{
namespace
{
std::unique_ptr<Processor> processorMadeFor (juce::AudioProcessor::WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<Processor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

ui::AudioOutputNotice* noticeIn (Editor& editor)
{
    for (auto* child : editor.content.getChildren())
        if (auto* notice = dynamic_cast<ui::AudioOutputNotice*> (child))
            return notice;
    return nullptr;
}
} // namespace

TEST (AudioOutputNotice, ShowsInTheAppWhileNoBlocksComeAndGoesWhenTheyDo)
{
    auto processor = processorMadeFor (juce::AudioProcessor::wrapperType_Standalone);
    Editor editor (*processor, juce::File());
    auto* notice = noticeIn (editor);
    ASSERT_NE (notice, nullptr);
    EXPECT_FALSE (notice->isVisible()) << "not before a second has passed";

    test::pumpMessages (1600);
    EXPECT_TRUE (notice->isVisible()) << "no device asked for a block";

    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < 20; ++i)
    {
        processor->processBlock (buffer, midi);
        test::pumpMessages (50);
    }
    EXPECT_FALSE (notice->isVisible()) << "the device plays";
}

TEST (AudioOutputNotice, APlugInHasNone)
{
    for (auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_LV2,
                       juce::AudioProcessor::wrapperType_Undefined })
    {
        auto processor = processorMadeFor (type);
        Editor editor (*processor, juce::File());
        EXPECT_EQ (noticeIn (editor), nullptr) << type;
    }
}
} // namespace pelmora
