#pragma once

#include <cstddef>
#include <cstdint>

namespace pelmora
{
class Processor;
}

namespace pelmora::fuzz
{
// How the bytes reach the processor: the plug-in's own restore, or a tool's reader.
using Restore = void (*) (Processor&, const std::uint8_t* data, std::size_t size);

void restoreThroughThePlugin (Processor&, const std::uint8_t* data, std::size_t size);

// Restores `data` as a saved state into a processor that starts from its defaults
// and checks what every restore must leave behind: each parameter finite, inside
// its range and on its step; a state that saves, restores and saves again to the
// same bytes; and a block of finite audio within +-1. Aborts, naming the fault, on
// the first violation, which is what a fuzzer needs.
void checkStateRestore (const std::uint8_t* data, std::size_t size, Restore restore = restoreThroughThePlugin);
} // namespace pelmora::fuzz
