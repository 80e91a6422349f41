#include "StageLayers.h"

#include "stage/scene/ReadOuts.h"
#include "stage/scene/Room.h"

#include <algorithm>

namespace pelmora
{
Scenery::Scenery (int width, int height, float scale, const std::array<juce::Image, haze::numLayers>& hazeTextures,
                  const std::vector<Dancer>& crowd)
    : figures (crowdFigures::figuresOf (crowd, (float) height, scale))
{
    // every picture at least a pixel in size
    const int w = std::max (width, 1);
    const int h = std::max (height, 1);

    venue = room::makeBackdrop (w, h);
    {
        juce::Graphics g (venue);
        ledWall::drawFrame (g, (float) w, (float) h, scale);
    }
    glow = TintedMask (room::makeGlowMask (w, h));
    truss = room::makeTruss (w, h, scale);
    vignette = SpreadMask (room::makeVignette (w, h));
    const auto hazeLayers = haze::makeLayers (hazeTextures, w, h);
    for (size_t i = 0; i < haze.size(); ++i)
        haze[i] = TintedMask (hazeLayers[i]);
}

ShownFrame::ShownFrame (const StageFrame& f, juce::String statusText, juce::String barBeatText, const Scenery& scenery)
    : frame (f),
      cells (ledWall::cellsOf (f)),
      glow (room::glowColour (f)),
      booth (djBooth::poseOf (f)),
      beams (lights::beamsOf (f)),
      lasers (lights::lasersOf (f)),
      crowd (crowdFigures::shownIn (f, scenery.figures)),
      flash (room::clapFlash (f)),
      status (std::move (statusText)),
      barBeat (std::move (barBeatText))
{
    for (int i = 0; i < haze::numLayers; ++i)
        haze[(size_t) i] = haze::placementOf (f, i, scenery.haze[(size_t) i].getWidth());
}

namespace stageLayers
{
namespace
{
using Area = std::vector<juce::Rectangle<int>>;

void addHazeBand (Area& area, const Scenery& s, const ShownFrame& a, const ShownFrame& b, size_t band)
{
    const auto layer = s.haze[band].getBounds();
    if (! layer.isEmpty() && a.haze[band] != b.haze[band])
        area.push_back (haze::bandArea (b.haze[band], layer.getHeight(), (int) b.frame.width));
}
} // namespace

const std::vector<Layer>& all()
{
    static const std::vector<Layer> layers {
        // the wall and the floor, with the LED wall's frame
        { Stack::back,
          [] (Canvas& c, Scenery& s, const ShownFrame&) {
              if (s.venue.isValid())
              {
                  const juce::Image::BitmapData venue (s.venue, juce::Image::BitmapData::readOnly);
                  pixelBlend::copyPicture (c.pixels, venue, c.region);
              }
          },
          nullptr, nullptr },

        // the LED wall's cells
        { Stack::back,
          [] (Canvas& c, Scenery&, const ShownFrame& f) { ledWall::drawCells (c, f.frame.width, f.frame.height, f.frame.scale, f.cells); },
          [] (Area& area, const Scenery&, const ShownFrame& a, const ShownFrame& b) {
              area.push_back (ledWall::changedArea (a.cells, b.cells, b.frame.width, b.frame.height, b.frame.scale));
          },
          nullptr },

        // the light spill
        { Stack::back,
          [] (Canvas& c, Scenery& s, const ShownFrame& f) { room::drawGlow (c, s.glow, f.glow); },
          nullptr,
          [] (const ShownFrame& a, const ShownFrame& b) { return a.glow != b.glow; } },

        // the truss and its lamps
        { Stack::back,
          [] (Canvas& c, Scenery& s, const ShownFrame&) { s.truss.draw (c); },
          nullptr, nullptr },

        // the high haze band, behind the DJ
        { Stack::back,
          [] (Canvas& c, Scenery& s, const ShownFrame& f) { haze::draw (c, s.haze[haze::highBand], f.haze[haze::highBand]); },
          [] (Area& area, const Scenery& s, const ShownFrame& a, const ShownFrame& b) { addHazeBand (area, s, a, b, haze::highBand); },
          nullptr },

        // the DJ behind the desk
        { Stack::back,
          [] (Canvas& c, Scenery& s, const ShownFrame& f) { djBooth::draw (c, s.djFigure, f.booth); },
          [] (Area& area, const Scenery&, const ShownFrame& a, const ShownFrame& b) {
              if (a.booth != b.booth)
                  for (const auto* pose : { &a.booth, &b.booth })
                      area.push_back (djBooth::bounds (*pose).getSmallestIntegerContainer());
          },
          nullptr },

        // the lamps' beams
        { Stack::back,
          [] (Canvas& c, Scenery&, const ShownFrame& f) { lights::drawBeams (c, f.beams); },
          [] (Area& area, const Scenery&, const ShownFrame& a, const ShownFrame& b) { lights::addChangedArea (area, a.beams, b.beams); },
          nullptr },

        // the lasers
        { Stack::back,
          [] (Canvas& c, Scenery&, const ShownFrame& f) { lights::drawLasers (c.g, f.lasers); },
          [] (Area& area, const Scenery&, const ShownFrame& a, const ShownFrame& b) { lights::addChangedArea (area, a.lasers, b.lasers); },
          nullptr },

        // the low haze band, through the crowd
        { Stack::front,
          [] (Canvas& c, Scenery& s, const ShownFrame& f) { haze::draw (c, s.haze[haze::lowBand], f.haze[haze::lowBand]); },
          [] (Area& area, const Scenery& s, const ShownFrame& a, const ShownFrame& b) { addHazeBand (area, s, a, b, haze::lowBand); },
          nullptr },

        // the crowd, back row first
        { Stack::front,
          [] (Canvas& c, Scenery& s, const ShownFrame& f) { crowdFigures::draw (c, s.figures, f.crowd); },
          [] (Area& area, const Scenery& s, const ShownFrame& a, const ShownFrame& b) {
              crowdFigures::addChangedArea (area, s.figures, a.crowd, b.crowd);
          },
          nullptr },

        // the clap's flash and the darkened corners, over everything but the read-outs
        { Stack::front,
          [] (Canvas& c, Scenery& s, const ShownFrame& f) { room::drawClapAndVignette (c, f.flash, s.vignette); },
          nullptr,
          [] (const ShownFrame& a, const ShownFrame& b) { return a.flash != b.flash; } },

        // the read-outs: the transport and the tempo at the top left, the bar and the beat at the top right
        { Stack::front,
          [] (Canvas& c, Scenery&, const ShownFrame& f) { readOuts::drawStatus (c.g, f.status, f.frame.playing, f.frame.scale); },
          [] (Area& area, const Scenery&, const ShownFrame& a, const ShownFrame& b) {
              if (a.status != b.status)
                  area.insert (area.end(), { readOuts::statusArea (a.status, a.frame.scale), readOuts::statusArea (b.status, b.frame.scale) });
          },
          nullptr },

        { Stack::front,
          [] (Canvas& c, Scenery&, const ShownFrame& f) {
              if (f.frame.playing)
                  readOuts::drawBarBeat (c.g, f.barBeat, f.frame.width, f.frame.scale);
          },
          [] (Area& area, const Scenery&, const ShownFrame& a, const ShownFrame& b) {
              if (a.barBeat != b.barBeat)
                  area.push_back (readOuts::barBeatArea (b.frame.width, b.frame.scale));
          },
          nullptr },
    };
    return layers;
}

void draw (Stack stack, Canvas& canvas, Scenery& scenery, const ShownFrame& frame)
{
    for (const auto& layer : all())
        if (layer.stack == stack)
            layer.draw (canvas, scenery, frame);
}
} // namespace stageLayers
} // namespace pelmora
