#include "FigurePart.h"

namespace pelmora
{
FigurePart::FigurePart (const juce::Path& outline, const RimOffsets& rimOffsets)
    : body (outline, {})
{
    bounds = body.getBounds();
    for (size_t i = 0; i < rims.size(); ++i)
    {
        const auto offset = rimOffsets[i];
        rims[i] = CoverageRuns (outline, juce::AffineTransform::translation (offset.x, offset.y)).without (body);
        bounds = bounds.getUnion (rims[i].getBounds());
    }
}

void FigurePart::drawRims (juce::Image::BitmapData& pixels, juce::Point<int> offset, juce::Rectangle<int> clip,
                           const RimColours& colours) const noexcept
{
    for (size_t i = 0; i < rims.size(); ++i)
        rims[i].blendInto (pixels, offset, clip, colours[i]);
}

void FigurePart::drawBody (juce::Image::BitmapData& pixels, juce::Point<int> offset, juce::Rectangle<int> clip,
                           const pixelBlend::OverlayLevels& colour) const noexcept
{
    body.blendInto (pixels, offset, clip, colour);
}
} // namespace pelmora
