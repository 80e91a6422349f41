#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace pelmora::validate
{
// A host's audio thread: calls `block` again and again until it returns false or
// stop() is called. Meanwhile the message thread keeps running its dispatch loop
// (runWhile), as a host's does.
class AudioThread
{
public:
    explicit AudioThread (std::function<bool()> block);
    ~AudioThread();

    void stop();
    bool isRunning() const { return running.load(); }

    // Pumps the message loop in slices of a few milliseconds and calls `work` between
    // them, until the audio thread has finished.
    void runWhile (const std::function<void()>& work = {});

private:
    std::function<bool()> processOne;
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> running { true };
    std::thread thread;
};
} // namespace pelmora::validate
