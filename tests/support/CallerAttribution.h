#pragma once

#include <juce_core/juce_core.h>

// Narrows the allocation and lock counters to the plug-in's own code inside a loaded
// module. The module also carries JUCE's VST3 wrapper, which takes its callback lock
// in every block and the parameters' listener locks when the host automates, and the
// host around it has locks and allocations of its own; none of those are the
// plug-in's. An event counts when a function of the plug-in's namespace is on its
// call stack: the module's symbol table (read from its file) says where those
// functions are.
//
// Only where the program owns malloc: under a sanitizer isAvailable() is false and
// everything counts.
namespace pelmora::test
{
class ScopedCallerAttribution
{
public:
    // Attributes to functions whose mangled names contain `namespaceMangled` (for
    // example "7pelmora") in the loaded module whose file name contains `moduleName`.
    // The first scope reads the module; later ones, while the module stays loaded,
    // reuse what it found, and read it again where it was loaded anew elsewhere (when
    // no other scope is in force). isActive() is false when the module or its symbols
    // are not found; then everything counts.
    ScopedCallerAttribution (const juce::String& moduleName, const juce::String& namespaceMangled);
    ~ScopedCallerAttribution();

    bool isActive() const { return active; }
    static bool isAvailable();

private:
    bool active = false;
};

namespace detail
{
// Whether an event seen by a counter right now counts: always, unless an
// attribution is in force and none of the plug-in's functions is on the stack.
bool eventCounts() noexcept;
} // namespace detail

// With PELMORA_TRAP_COUNTED set in the environment, every counted allocation or
// lock raises SIGTRAP, so that a debugger shows where it came from.
void trapCountedEventsIfAsked();
} // namespace pelmora::test
