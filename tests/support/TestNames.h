#pragma once

#include <cctype>
#include <string>

namespace pelmora::test
{
// A case's name as GoogleTest takes it for a test's name: its letters and digits.
inline std::string testNameOf (const char* name)
{
    std::string letters;
    for (const char* c = name; *c != 0; ++c)
        if (std::isalnum ((unsigned char) *c))
            letters += *c;
    return letters;
}
} // namespace pelmora::test
