#pragma once

#include "processor/Processor.h"
#include "stage/StageView.h"
#include "vocabulary/ParameterIds.h"

#include <gtest/gtest.h>

namespace pelmora::test
{
inline constexpr int stageWidth = 1076;
inline constexpr int stageHeight = 338;
inline constexpr double frameMs = 1000.0 / 30.0;

// What a view of the processor's stage follows.
inline StageSource sourceOf (Processor& processor)
{
    return StageSource::of (processor.playState, processor.parameters);
}

// Sets a parameter as the host would: bools as 0/1, choices by index, floats in their own units.
inline void setPlainValue (Processor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.parameters.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// What the audio thread would publish for a loop that runs.
inline void publishPlaying (Processor& processor, bool fromHost, double bpm, double position)
{
    auto& state = processor.playState;
    state.playing = true;
    state.hostPlaying = fromHost;
    state.bpm = bpm;
    state.positionBeats = position;
}

inline void publishStopped (Processor& processor)
{
    processor.playState.playing = false;
    processor.playState.hostPlaying = false;
}

inline void addNotes (Processor& processor, int part, int count = 1)
{
    processor.playState.triggerCounts[(size_t) part].fetch_add (count);
}
} // namespace pelmora::test
