#include "StateDepth.h"

namespace pelmora
{
bool nestsDeeperThan (const void* data, std::size_t size, int limit) noexcept
{
    const auto* text = static_cast<const char*> (data);
    enum class Inside { text, tag, quoted };
    auto inside = Inside::text;
    char quote = 0;
    int depth = 0;

    for (std::size_t i = 0; i < size; ++i)
    {
        const char c = text[i];
        const char next = i + 1 < size ? text[i + 1] : 0;

        switch (inside)
        {
            case Inside::text:
                if (c == '<')
                {
                    inside = Inside::tag;
                    if (next == '/')
                        depth = depth > 0 ? depth - 1 : 0;
                    else if (next != '?' && next != '!' && ++depth > limit)
                        return true;
                }
                break;

            case Inside::tag:
                if (c == '"' || c == '\'')
                {
                    quote = c;
                    inside = Inside::quoted;
                }
                else if (c == '/' && next == '>')
                    depth = depth > 0 ? depth - 1 : 0;
                else if (c == '>')
                    inside = Inside::text;
                break;

            case Inside::quoted:
                if (c == quote)
                    inside = Inside::tag;
                break;
        }
    }
    return false;
}
} // namespace pelmora
