#pragma once

namespace pelmora::lv2
{
// JUCE's messages (its timers, asynchronous updates, window events) are dispatched
// on one thread, its message thread. While one of the plug-in's windows is open,
// that is the host's UI thread, which calls the UI's idle(); while none is, the
// module runs the loop on a thread of its own, as JUCE's own plug-in wrappers do on
// Linux, so that nothing piles up undelivered.
namespace MessageLoop
{
// Held by every plug-in instance: the module's thread runs while one exists and no
// window is open.
class PluginScope
{
public:
    PluginScope();
    ~PluginScope();
};

// Held by every open window: the host's UI thread dispatches meanwhile.
class HostDrivenScope
{
public:
    HostDrivenScope();
    ~HostDrivenScope();

    // On the host's UI thread, from idle(): dispatches what is waiting.
    void dispatch();
};

// Keeps the module's thread from dispatching for a while (the processor is
// destroyed meanwhile: its timer must not fire on another thread as it goes).
class PauseScope
{
public:
    PauseScope();
    ~PauseScope();
};
} // namespace MessageLoop
} // namespace pelmora::lv2
