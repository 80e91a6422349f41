#pragma once

// The loops over rows of bytes that the stage's layers are laid with. Every
// file that includes this gets its own copy, compiled for that file's
// instruction set: PixelBlend.cpp for the baseline every x86-64 processor has,
// PixelRowsAvx2.cpp for AVX2 (twice as many bytes to a vector). The arithmetic
// is integer, so both give the same bytes.

#include <cstdint>

namespace pelmora::pixelBlend
{
namespace
{
using Byte = std::uint8_t;
using Word = std::uint16_t;

// The tinted image's pixel is the colour times (mask + 1) / 256 in every channel
// (PixelARGB::multiplyAlpha); an opaque blend of it keeps (256 - its alpha) / 256
// of what lies below (PixelRGB::blend). Every product fits in 16 bits, and as a
// premultiplied channel never exceeds its alpha, no sum exceeds 255: the
// renderer's clamp never acts, so these loops leave it out.
inline void tintRowKernel (Byte* picture, const Byte* mask, const Byte* colour, int colourAlpha, int n) noexcept
{
    const auto alpha = (Word) colourAlpha;
    for (int i = 0; i < n; ++i)
    {
        const auto level = (Word) (mask[i] + 1);
        const auto source = (Word) ((Word) (colour[i] * level) >> 8);
        const auto sourceAlpha = (Word) ((Word) (alpha * level) >> 8);
        const auto kept = (Word) ((Word) (picture[i] * (Word) (256 - sourceAlpha)) >> 8);
        picture[i] = (Byte) (source + kept);
    }
}

inline void flashAndDarkenRowKernel (Byte* picture, const Byte* vignette, int flashLevel, int flashAlpha, int n) noexcept
{
    const auto flash = (Word) flashLevel;
    const auto keptBelowFlash = (Word) (256 - flashAlpha);
    for (int i = 0; i < n; ++i)
    {
        const auto flashed = (Word) (flash + (Word) ((Word) (picture[i] * keptBelowFlash) >> 8));
        picture[i] = (Byte) ((Word) (flashed * (Word) (256 - vignette[i])) >> 8);
    }
}

// A premultiplied picture laid over the picture: for each byte its colour
// channel and the alpha of its pixel. PixelRGB::blend's arithmetic; as in
// tintRowKernel, no sum exceeds 255.
inline void overlayRowKernel (Byte* picture, const Byte* colour, const Byte* alpha, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        picture[i] = (Byte) (colour[i] + (Word) ((Word) (picture[i] * (Word) (256 - alpha[i])) >> 8));
}
} // namespace
} // namespace pelmora::pixelBlend
