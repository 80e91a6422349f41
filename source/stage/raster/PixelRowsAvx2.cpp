// The stage's row loops compiled for AVX2, used where the processor has it.
#include "PixelRowsAvx2.h"
#include "PixelRowsKernel.h"

namespace pelmora::pixelBlend
{
void tintRowAvx2 (Byte* picture, const Byte* mask, const Byte* colour, int colourAlpha, int n) noexcept
{
    tintRowKernel (picture, mask, colour, colourAlpha, n);
}

void overlayRowAvx2 (Byte* picture, const Byte* colour, const Byte* alpha, int n) noexcept
{
    overlayRowKernel (picture, colour, alpha, n);
}

void flashAndDarkenRowAvx2 (Byte* picture, const Byte* vignette, int flashLevel, int flashAlpha, int n) noexcept
{
    flashAndDarkenRowKernel (picture, vignette, flashLevel, flashAlpha, n);
}
} // namespace pelmora::pixelBlend
