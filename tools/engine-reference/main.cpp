// pelmora-engine-reference: renders every reference case of the groove engine and
// writes their per-second hashes, the file the engine tests compare against.
// Usage: pelmora-engine-reference [output file]   (standard output without one)
// A summary of each case (length, peak) goes to standard error.
#include "ReferenceRender.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

int main (int argc, char** argv)
{
    using namespace pelmora::reference;

    std::vector<std::string> names;
    HashTable table;
    for (const auto& c : referenceCases())
    {
        const auto render = renderCase (c);
        float peak = 0.0f;
        for (size_t i = 0; i < render.left.size(); ++i)
            peak = std::max ({ peak, std::abs (render.left[i]), std::abs (render.right[i]) });
        std::fprintf (stderr, "%-18s %6.2f s  peak %.4f\n", c.name.c_str(), c.seconds, (double) peak);

        names.push_back (c.name);
        table[c.name] = secondHashes (render, c.sampleRate);
    }

    const auto text = formatReference (names, table);
    if (argc < 2)
    {
        std::cout << text;
        return 0;
    }

    std::ofstream file (argv[1], std::ios::binary);
    file << text;
    return file.good() ? 0 : 1;
}
