#include "GuiTestSupport.h"
#include "theme/Fonts.h"
#include "theme/Palette.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

using namespace pelmora;

TEST (Fonts, OneRecordPerProcessWithTheFiveEmbeddedFaces)
{
    auto& record = theme::fonts();
    EXPECT_EQ (&record, &theme::fonts());

    struct Face
    {
        juce::Typeface::Ptr typeface;
        const char* family;
        const char* style;
    };
    const Face faces[] = {
        { record.interRegular, "Inter", "Regular" },
        { record.interMedium, "Inter", "Medium" },
        { record.interSemiBold, "Inter", "SemiBold" },
        { record.spaceGroteskMedium, "Space Grotesk", "Medium" },
        { record.spaceGroteskBold, "Space Grotesk", "Bold" },
    };
    for (auto& face : faces)
    {
        ASSERT_NE (face.typeface, nullptr) << face.family << " " << face.style;
        EXPECT_EQ (face.typeface->getName(), face.family);
        EXPECT_TRUE (face.typeface->getStyle().contains (face.style)) << face.typeface->getStyle();
    }
}

TEST (Fonts, FontRoutinesUseTheRequestedFaceHeightAndKerning)
{
    auto& record = theme::fonts();

    auto made = theme::makeFont (record.spaceGroteskBold, 24.0f);
    EXPECT_EQ (made.getTypefacePtr(), record.spaceGroteskBold);
    EXPECT_FLOAT_EQ (made.getHeight(), 24.0f);
    EXPECT_FLOAT_EQ (made.getExtraKerningFactor(), 0.0f);
    EXPECT_FLOAT_EQ (made.getHorizontalScale(), 1.0f);

    EXPECT_EQ (theme::font (11.5f, false).getTypefacePtr(), record.interRegular);
    EXPECT_EQ (theme::font (13.5f, true).getTypefacePtr(), record.interMedium);

    auto caption = theme::captionFont (10.0f);
    EXPECT_EQ (caption.getTypefacePtr(), record.interSemiBold);
    EXPECT_FLOAT_EQ (caption.getHeight(), 10.0f);
    EXPECT_FLOAT_EQ (caption.getExtraKerningFactor(), 0.1f);
    // the extra kerning really spreads the text
    EXPECT_GT (caption.getStringWidthFloat ("GROOVE"),
               theme::makeFont (record.interSemiBold, 10.0f).getStringWidthFloat ("GROOVE"));
}

TEST (Fonts, NullTypefaceFallsBackToTheDefaultFace)
{
    auto fallback = theme::makeFont (nullptr, 12.0f);
    EXPECT_FLOAT_EQ (fallback.getHeight(), 12.0f);
    EXPECT_NE (fallback.getTypefacePtr(), nullptr);
}

TEST (Fonts, EmbeddedDataIsTheInstalledFontFiles)
{
    struct Resource
    {
        const char* data;
        int size;
        const char* file;
    };
    const Resource resources[] = {
        { BinaryData::InterRegular_ttf, BinaryData::InterRegular_ttfSize, "Inter-Regular.ttf" },
        { BinaryData::InterMedium_ttf, BinaryData::InterMedium_ttfSize, "Inter-Medium.ttf" },
        { BinaryData::InterSemiBold_ttf, BinaryData::InterSemiBold_ttfSize, "Inter-SemiBold.ttf" },
        { BinaryData::SpaceGroteskMedium_ttf, BinaryData::SpaceGroteskMedium_ttfSize, "SpaceGrotesk-Medium.ttf" },
        { BinaryData::SpaceGroteskBold_ttf, BinaryData::SpaceGroteskBold_ttfSize, "SpaceGrotesk-Bold.ttf" },
    };
    ASSERT_EQ (BinaryData::namedResourceListSize, 6);
    EXPECT_STREQ (BinaryData::originalFilenames[0], "twk-logo.svg");
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_STREQ (BinaryData::originalFilenames[i + 1], resources[i].file);
        // every TrueType file starts with the version tag 0x00010000
        ASSERT_GT (resources[i].size, 50000) << resources[i].file;
        EXPECT_EQ (juce::ByteOrder::bigEndianInt (resources[i].data), 0x00010000u) << resources[i].file;
    }
}

TEST (Fonts, InterAndSpaceGroteskDrawDifferentGlyphs)
{
    auto draw = [] (juce::Typeface::Ptr face) {
        juce::Image image (juce::Image::ARGB, 160, 40, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (theme::makeFont (face, 28.0f));
        g.drawText ("Rag 124", 0, 0, 160, 40, juce::Justification::centredLeft);
        return image;
    };
    auto inter = draw (theme::fonts().interRegular);
    auto grotesk = draw (theme::fonts().spaceGroteskBold);
    test::savePng (inter, "font-inter-regular");
    test::savePng (grotesk, "font-space-grotesk-bold");

    int differing = 0, inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x)
        {
            inked += inter.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
            differing += std::abs (inter.getPixelAt (x, y).getAlpha() - grotesk.getPixelAt (x, y).getAlpha()) > 128 ? 1 : 0;
        }
    EXPECT_GT (inked, 100);
    EXPECT_GT (differing, 100);
}

TEST (Logo, HasTheFrameAndDrawsInWarmWhite)
{
    auto svg = juce::String::createStringFromData (BinaryData::twklogo_svg, BinaryData::twklogo_svgSize);
    auto xml = juce::parseXML (svg);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("svg"));
    EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 1635 797");
    EXPECT_EQ (xml->getStringAttribute ("role"), "img");
    ASSERT_EQ (xml->getNumChildElements(), 1);
    auto* path = xml->getChildElement (0);
    EXPECT_TRUE (path->hasTagName ("path"));
    EXPECT_EQ (path->getStringAttribute ("fill"), "#f4f1ea");
    EXPECT_EQ (path->getStringAttribute ("fill-rule"), "evenodd");

    auto logo = juce::Drawable::createFromImageData (BinaryData::twklogo_svg, (size_t) BinaryData::twklogo_svgSize);
    ASSERT_NE (logo, nullptr);

    // drawn as the header draws it: 76 x 30 box, left-aligned, vertically centred
    juce::Image image (juce::Image::ARGB, 112, 56, true);
    {
        juce::Graphics g (image);
        g.fillAll (theme::header);
        logo->drawWithin (g, { 18.0f, 13.0f, 76.0f, 30.0f },
                          juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid, 1.0f);
    }
    test::savePng (image, "logo-in-header");

    // the logo ends about 61.5 px after its left edge; nothing is drawn beyond it
    auto inked = [&image] (int x, int y) { return image.getPixelAt (x, y) != theme::header; };
    bool anyLeftOf18 = false, anyRightOf80 = false, anyInside = false;
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 112; ++x)
        {
            anyLeftOf18 |= x < 17 && inked (x, y);
            anyRightOf80 |= x > 81 && inked (x, y);
            anyInside |= test::near (image.getPixelAt (x, y), juce::Colour (0xfff4f1ea), 2);
        }
    EXPECT_FALSE (anyLeftOf18);
    EXPECT_FALSE (anyRightOf80);
    EXPECT_TRUE (anyInside);
}
