#include "CallerAttribution.h"
#include "SanitizerBuild.h"

#include <elf.h>
#include <link.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace pelmora::test
{
namespace
{
struct CodeRange
{
    std::uintptr_t start, end;
    bool operator<(const CodeRange& other) const { return start < other.start; }
};

// Built by the first attribution, and again only while no scope is in force (for a
// module loaded anew at another address): the audio thread reads it while other
// threads open further scopes.
struct Attribution
{
    std::mutex setupLock;
    bool built = false;
    std::uintptr_t moduleBase = 0;
    std::vector<CodeRange> functions;

    bool contains (std::uintptr_t address) const noexcept
    {
        auto next = std::upper_bound (functions.begin(), functions.end(), CodeRange { address, address });
        return next != functions.begin() && address < std::prev (next)->end;
    }
};

Attribution attribution;
std::atomic<int> scopesInForce { 0 };
std::atomic<bool> trapping { false };
thread_local bool walking = false;

struct ModuleSearch
{
    juce::String nameFragment;
    juce::String path;
    std::uintptr_t base = 0;
};

int findModule (dl_phdr_info* info, std::size_t, void* data)
{
    auto* search = static_cast<ModuleSearch*> (data);
    const juce::String name (info->dlpi_name != nullptr ? info->dlpi_name : "");
    if (search->path.isEmpty() && name.contains (search->nameFragment))
    {
        search->path = name;
        search->base = info->dlpi_addr;
    }
    return 0;
}

// The functions of the module's symbol table whose mangled names contain `fragment`.
std::vector<CodeRange> functionsNamed (const juce::File& module, std::uintptr_t base, const juce::String& fragment)
{
    std::vector<CodeRange> ranges;
    juce::MemoryBlock file;
    if (! module.loadFileAsData (file) || file.getSize() < sizeof (Elf64_Ehdr))
        return ranges;

    const auto* bytes = static_cast<const char*> (file.getData());
    const auto& header = *reinterpret_cast<const Elf64_Ehdr*> (bytes);
    if (std::memcmp (header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64
        || header.e_shoff + (std::size_t) header.e_shnum * sizeof (Elf64_Shdr) > file.getSize())
        return ranges;

    const auto* sections = reinterpret_cast<const Elf64_Shdr*> (bytes + header.e_shoff);
    for (int s = 0; s < header.e_shnum; ++s)
    {
        const auto& table = sections[s];
        if (table.sh_type != SHT_SYMTAB || table.sh_link >= header.e_shnum
            || table.sh_offset + table.sh_size > file.getSize())
            continue;

        const auto& names = sections[table.sh_link];
        const auto* symbols = reinterpret_cast<const Elf64_Sym*> (bytes + table.sh_offset);
        const auto count = table.sh_size / sizeof (Elf64_Sym);

        for (std::size_t i = 0; i < count; ++i)
        {
            const auto& symbol = symbols[i];
            if (ELF64_ST_TYPE (symbol.st_info) != STT_FUNC || symbol.st_size == 0 || symbol.st_value == 0
                || names.sh_offset + symbol.st_name >= file.getSize())
                continue;

            const char* name = bytes + names.sh_offset + symbol.st_name;
            if (std::strstr (name, fragment.toRawUTF8()) != nullptr)
                ranges.push_back ({ base + symbol.st_value, base + symbol.st_value + symbol.st_size });
        }
    }

    std::sort (ranges.begin(), ranges.end());
    return ranges;
}

struct Walk
{
    int toSkip;
    bool found = false;
};

_Unwind_Reason_Code visitFrame (_Unwind_Context* context, void* data)
{
    auto* walk = static_cast<Walk*> (data);
    if (walk->toSkip-- > 0)
        return _URC_NO_REASON;

    // The return address points just past the call; step back into it.
    const auto address = (std::uintptr_t) _Unwind_GetIP (context) - 1;
    walk->found = attribution.contains (address);
    return walk->found ? _URC_END_OF_STACK : _URC_NO_REASON;
}
} // namespace

ScopedCallerAttribution::ScopedCallerAttribution (const juce::String& moduleName, const juce::String& namespaceMangled)
{
    if (! isAvailable())
        return;

    ModuleSearch search;
    search.nameFragment = moduleName;
    dl_iterate_phdr (findModule, &search);
    if (search.path.isEmpty())
        return;

    // A module unloaded once its last instance went (as JUCE's LV2 hosting does) may
    // come back elsewhere: read it again then, when no scope reads what was found.
    const std::lock_guard<std::mutex> lock (attribution.setupLock);
    if (! attribution.built || (attribution.moduleBase != search.base && scopesInForce.load() == 0))
    {
        attribution.functions = functionsNamed (juce::File (search.path), search.base, namespaceMangled);
        attribution.moduleBase = search.base;
        attribution.built = true;
    }

    active = attribution.moduleBase == search.base && ! attribution.functions.empty();
    if (active)
        scopesInForce.fetch_add (1);
}

ScopedCallerAttribution::~ScopedCallerAttribution()
{
    if (active)
        scopesInForce.fetch_sub (1);
}

bool ScopedCallerAttribution::isAvailable()
{
    return ! PELMORA_SANITIZER_OWNS_MALLOC;
}

void trapCountedEventsIfAsked()
{
    trapping.store (std::getenv ("PELMORA_TRAP_COUNTED") != nullptr);
}

namespace detail
{
bool eventCounts() noexcept
{
    if (scopesInForce.load (std::memory_order_relaxed) == 0)
        return true;
    if (walking)
        return false; // the unwinder's own allocations and locks

    walking = true;
    Walk walk { 1 }; // this function's own frame
    _Unwind_Backtrace (visitFrame, &walk);
    walking = false;

    if (walk.found && trapping.load (std::memory_order_relaxed))
        std::raise (SIGTRAP);
    return walk.found;
}
} // namespace detail
} // namespace pelmora::test
