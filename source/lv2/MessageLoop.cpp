#include "MessageLoop.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <mutex>

namespace juce
{
// JUCE's own Linux event loop (juce_linux_Messaging.cpp): dispatches one waiting
// message or window event, or waits for one.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace pelmora::lv2::MessageLoop
{
namespace
{
class LoopThread : public juce::Thread
{
public:
    LoopThread() : juce::Thread ("TWK Pelmora messages") {}

    void run() override
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        while (! threadShouldExit())
            juce::dispatchNextMessageOnSystemQueue (false);
    }

    void finish()
    {
        signalThreadShouldExit();
        juce::MessageManager::callAsync ([] {}); // wakes the loop
        stopThread (-1);
    }
};

struct State
{
    std::mutex lock;
    int plugins = 0, windows = 0, pauses = 0;
    std::unique_ptr<LoopThread> thread;

    // Runs the thread exactly when it should run. Called with the lock held.
    void update()
    {
        const bool shouldRun = plugins > 0 && windows == 0 && pauses == 0;
        if (shouldRun && thread == nullptr)
        {
            thread = std::make_unique<LoopThread>();
            thread->startThread();
        }
        else if (! shouldRun && thread != nullptr)
        {
            thread->finish();
            thread.reset();
        }
    }
};

State& state()
{
    static State s;
    return s;
}

template <typename Change>
void change (Change&& applyChange)
{
    auto& s = state();
    const std::lock_guard<std::mutex> guard (s.lock);
    applyChange (s);
    s.update();
}
} // namespace

PluginScope::PluginScope()
{
    change ([] (State& s) { ++s.plugins; });
}

PluginScope::~PluginScope()
{
    change ([] (State& s) { --s.plugins; });
}

HostDrivenScope::HostDrivenScope()
{
    change ([] (State& s) { ++s.windows; });
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

HostDrivenScope::~HostDrivenScope()
{
    change ([] (State& s) { --s.windows; });
}

void HostDrivenScope::dispatch()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    // a bound, so a flood of messages never keeps the host's UI thread here
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
}

PauseScope::PauseScope()
{
    change ([] (State& s) { ++s.pauses; });
}

PauseScope::~PauseScope()
{
    change ([] (State& s) { --s.pauses; });
}
} // namespace pelmora::lv2::MessageLoop
