#pragma once

#include <cstdint>

namespace pelmora::pixelBlend
{
// pixelBlend::tintRow, overlayRow and flashAndDarkenRow compiled for AVX2; they call these
// where the processor has it. Only for processors with AVX2.
void tintRowAvx2 (std::uint8_t* picture, const std::uint8_t* mask, const std::uint8_t* colour, int colourAlpha, int n) noexcept;
void overlayRowAvx2 (std::uint8_t* picture, const std::uint8_t* colour, const std::uint8_t* alpha, int n) noexcept;
void flashAndDarkenRowAvx2 (std::uint8_t* picture, const std::uint8_t* vignette, int flashLevel, int flashAlpha, int n) noexcept;
} // namespace pelmora::pixelBlend
