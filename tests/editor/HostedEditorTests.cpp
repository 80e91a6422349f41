// The editor of the built TWK Pelmora.vst3, opened by a host through JUCE's VST3 hosting.
#include "EditorFixture.h"

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
{
    juce::String error;
    auto plugin = pelmora::hosting::loadVst3 (PELMORA_VST3_BUNDLE, 48000.0, 512, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}
} // namespace

TEST (HostedEditor, OpensAt1120By744AndCannotBeResized)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    auto* editor = plugin->createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    pelmora::test::pumpMessages (50);

    EXPECT_EQ (editor->getWidth(), 1120);
    EXPECT_EQ (editor->getHeight(), 744);
    EXPECT_FALSE (editor->isResizable());
    EXPECT_EQ (plugin->getActiveEditor(), editor);

    delete editor;
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
}

TEST (HostedEditor, ClosesAndReopensManyTimes)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int round = 0; round < 25; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << round;
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        plugin->processBlock (buffer, midi);
        pelmora::test::pumpMessages (10);
        EXPECT_EQ (editor->getWidth(), 1120) << round;
        editor.reset();
        pelmora::test::pumpMessages (5);
    }
    plugin->releaseResources();
}
