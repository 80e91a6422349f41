#include "AudioThread.h"

#include <juce_events/juce_events.h>

namespace pelmora::validate
{
AudioThread::AudioThread (std::function<bool()> block)
    : processOne (std::move (block)),
      thread ([this] {
          while (! stopRequested.load() && processOne())
          {
          }
          running.store (false);
      })
{
}

AudioThread::~AudioThread()
{
    stop();
}

void AudioThread::stop()
{
    stopRequested.store (true);
    if (thread.joinable())
        thread.join();
}

void AudioThread::runWhile (const std::function<void()>& work)
{
    while (isRunning())
    {
        if (work)
            work();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    stop();
}
} // namespace pelmora::validate
