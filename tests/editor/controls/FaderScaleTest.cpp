#include "editor/controls/FaderScale.h"
#include "processor/ParameterIds.h"
#include "processor/TolmStripProcessor.h"

#include <gtest/gtest.h>

using norvtolm::faderScaleMarks;

namespace
{
// The fader and its scale side by side, as the window places them with its
// built-in layout.
class FaderScaleTest : public ::testing::Test
{
protected:
    FaderScaleTest()
    {
        fader.setSliderStyle (juce::Slider::LinearVertical);
        fader.setBounds (353, 122, 74, 363);
        scale.fader = &fader;
        scale.setBounds (344, 122, 32, 363);
        window.setSize (470, 550);
        window.addAndMakeVisible (fader);
        window.addAndMakeVisible (scale);
    }

    // The scale painted unclipped into an image with `margin` rows above and
    // below it.
    juce::Image paintScale (int margin)
    {
        juce::Image image (juce::Image::ARGB, scale.getWidth(), scale.getHeight() + 2 * margin, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.setOrigin (0, margin);
        scale.paint (g);
        return image;
    }

    // The centre of the ink in a column between two rows, weighted by coverage.
    static float inkCentre (const juce::Image& image, int column, int firstRow, int lastRow)
    {
        float weight = 0.0f, sum = 0.0f;

        for (int row = std::max (firstRow, 0); row <= std::min (lastRow, image.getHeight() - 1); ++row)
        {
            const auto alpha = image.getPixelAt (column, row).getFloatAlpha();
            weight += alpha;
            sum += alpha * ((float) row + 0.5f);
        }

        return weight > 0.0f ? sum / weight : -1.0f;
    }

    static bool hasInk (const juce::Image& image, int columns, int firstRow, int lastRow)
    {
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = 0; column < columns; ++column)
                if (image.getPixelAt (column, row).getAlpha() != 0)
                    return true;

        return false;
    }

    TolmStripProcessor processor;
    juce::Component window;
    norvtolm::TolmFader fader;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment { processor.apvts, ParameterIds::fader, fader };
    norvtolm::FaderScale scale;
};
}

TEST_F (FaderScaleTest, EachTickSitsAtTheCapCentreOfItsLevel)
{
    // Where the fader's taper puts each level, 0 at the bottom and 1 at the
    // top; the cap is 55 px high and travels 308 px.
    const float proportions[] = { 1.0f, 0.89f, 0.78f, 0.69f, 0.6f, 0.44f, 0.3f, 0.18f, 0.0f };
    ASSERT_EQ (std::size (proportions), faderScaleMarks.size());

    const auto image = paintScale (0);

    for (size_t i = 0; i < faderScaleMarks.size(); ++i)
    {
        SCOPED_TRACE (faderScaleMarks[i].value);
        const auto centre = (1.0f - proportions[i]) * 308.0f + 27.5f;
        EXPECT_NEAR (inkCentre (image, 29, (int) centre - 4, (int) centre + 4), centre, 0.15f);
    }

    // The "10" below "0" is level with the cap of a fader at -10 dB.
    fader.setValue (-10.0);
    EXPECT_NEAR (fader.capCentreY (fader.getValue()), 150.7f, 1e-3f);
    EXPECT_NEAR (inkCentre (image, 29, 146, 155), 150.7f, 0.15f);
}

TEST_F (FaderScaleTest, TopAndBottomMarksStayInsideTheScale)
{
    // A scale shorter than the fader's travel at both ends.
    scale.setBounds (344, 162, 32, 283);
    const auto margin = 40;
    const auto h = scale.getHeight();
    const auto textColumns = scale.getWidth() - 7;
    const auto image = paintScale (margin);

    EXPECT_FALSE (hasInk (image, textColumns, 0, margin - 1));
    EXPECT_FALSE (hasInk (image, textColumns, margin + h, image.getHeight() - 1));
    EXPECT_TRUE (hasInk (image, textColumns, margin, margin + 13));
    EXPECT_TRUE (hasInk (image, textColumns, margin + h - 14, margin + h - 1));

    EXPECT_NEAR (inkCentre (image, 29, margin - 2, margin + 2), (float) margin + 0.5f, 0.15f);
    EXPECT_NEAR (inkCentre (image, 29, margin + h - 3, margin + h + 1), (float) (margin + h) - 0.5f, 0.15f);
}

TEST_F (FaderScaleTest, AScaleWithoutItsFaderPaintsNothing)
{
    scale.fader = nullptr;
    const auto image = paintScale (0);
    EXPECT_FALSE (hasInk (image, image.getWidth(), 0, image.getHeight() - 1));
}
