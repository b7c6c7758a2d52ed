/*
 * Builds a shadow's blurred mask once and draws it wherever it is needed. make computes the area,
 * fills the shape in white into a single-channel image at the shadow's offset, and blurs it in
 * place. draw paints the mask in the shadow's colour at its area, optionally shifted. The blur is
 * a repeated three-value mean, done first along every row for all passes, then down the columns
 * for all passes.
 */
#include "editor/panel/ShadowMask.h"

#include <vector>

namespace norvsum
{
namespace
{
    using Byte = juce::uint8;

    // One pass along a run of at least three values: each becomes the rounded
    // third of the sum of itself and its neighbours (its one neighbour at
    // either end).
    void blurRun (Byte* run, Byte* scratch, int length)
    {
        // Runs shorter than three are left unblurred.
        if (length < 3)
            return;

        // An end value sums only two values but still divides by three, as if a zero lay outside:
        // 255 and 255 give (510 + 1) / 3 = 170.
        scratch[0] = (Byte) ((run[0] + run[1] + 1) / 3);

        for (int i = 1; i < length - 1; ++i)
            scratch[i] = (Byte) ((run[i - 1] + run[i] + run[i + 1] + 1) / 3);

        scratch[length - 1] = (Byte) ((run[length - 2] + run[length - 1] + 1) / 3);
        // Results go to scratch first, so every neighbour is read before it is overwritten.
        std::copy (scratch, scratch + length, run);
    }

    // One pass down every column at once, a row at a time.
    void blurColumns (const juce::Image::BitmapData& bits, std::vector<Byte>& above, std::vector<Byte>& current)
    {
        const auto width = (size_t) bits.width;
        std::copy (bits.getLinePointer (0), bits.getLinePointer (0) + width, above.begin());

        for (int y = 0; y < bits.height; ++y)
        {
            auto* line = bits.getLinePointer (y);
            const auto* below = y + 1 < bits.height ? bits.getLinePointer (y + 1) : nullptr;
            // The row's unblurred values are kept so that, after the swap, the next row reads them
            // as its row above.
            std::copy (line, line + width, current.begin());

            for (size_t x = 0; x < width; ++x)
            {
                // A missing neighbour at the top or bottom counts as 0, matching the ends of the
                // rows.
                const auto sum = (y > 0 ? above[x] : 0) + current[x] + (below != nullptr ? below[x] : 0);
                line[x] = (Byte) ((sum + 1) / 3);
            }

            std::swap (above, current);
        }
    }

    void blur (juce::Image& mask, int radius)
    {
        const juce::Image::BitmapData bits (mask, juce::Image::BitmapData::readWrite);
        // Radius 3 gives six passes along the rows, then six down the columns.
        const auto passes = 2 * radius;
        std::vector<Byte> scratch ((size_t) std::max (bits.width, bits.height));

        for (int y = 0; y < bits.height; ++y)
            for (int pass = 0; pass < passes; ++pass)
                blurRun (bits.getLinePointer (y), scratch.data(), bits.width);

        std::vector<Byte> above ((size_t) bits.width), current ((size_t) bits.width);

        for (int pass = 0; pass < passes; ++pass)
            blurColumns (bits, above, current);
    }
}

juce::Rectangle<int> shadowArea (const juce::DropShadow& shadow, const juce::Path& shape, juce::Rectangle<int> clip)
{
    // The shape's integer bounds, moved by the offset and grown by radius + 1 on each side, are
    // limited to the clip grown by the same margin.
    return (shape.getBounds().getSmallestIntegerContainer() + shadow.offset)
        .expanded (shadow.radius + 1)
        .getIntersection (clip.expanded (shadow.radius + 1));
}

ShadowMask ShadowMask::make (const juce::DropShadow& shadow, const juce::Path& shape, juce::Rectangle<int> clip)
{
    const auto area = shadowArea (shadow, shape, clip);

    // JUCE draws nothing for an area this small.
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return { {}, area };

    juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        // The translation places the shape at its offset, relative to the mask's origin at the
        // area's top-left corner.
        g.fillPath (shape, juce::AffineTransform::translation ((float) (shadow.offset.x - area.getX()), (float) (shadow.offset.y - area.getY())));
    }

    blur (mask, shadow.radius);
    return { mask, area };
}

void ShadowMask::draw (juce::Graphics& g, const juce::DropShadow& shadow, juce::Point<int> shift) const
{
    if (! mask.isValid())
        return;

    g.setColour (shadow.colour);
    // With the alpha-fill flag set, the single-channel mask acts as coverage for the current
    // colour.
    g.drawImageAt (mask, area.getX() + shift.x, area.getY() + shift.y, true);
}
}
