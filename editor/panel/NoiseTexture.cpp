#include "editor/panel/NoiseTexture.h"

#include "editor/WindowScale.h"
#include "editor/panel/Rand48.h"

#include <array>
#include <cmath>

namespace norvsum
{
namespace
{
    // One texture pixel per design pixel of the window.
    constexpr int textureWidth = norvtolm::designWidth;
    constexpr int textureHeight = norvtolm::designHeight;
    constexpr std::uint64_t generatorStart = 20260626;

    // The coarse grid spans the texture with 20 x 16 cells.
    constexpr int gridRows = 21;
    constexpr int gridColumns = 17;
    using CoarseGrid = std::array<std::array<float, gridColumns>, gridRows>;

    constexpr float swellDepth = 0.075f;
    constexpr float grainDepth = 0.028f;
    constexpr float maximumAlpha = 0.1f;

    CoarseGrid makeCoarseGrid (Rand48& random)
    {
        CoarseGrid grid {};

        for (auto& row : grid)
            for (auto& cell : row)
                cell = random.nextDraw();

        return grid;
    }

    struct GridPosition
    {
        int lower, upper;
        float fraction;
    };

    // Where pixel index i of a side of the given length falls on the grid axis
    // of the given number of cells. All in single precision.
    GridPosition gridPosition (int i, int length, int cells)
    {
        const auto g = static_cast<float> (i) / static_cast<float> (length) * static_cast<float> (cells);
        const auto index = static_cast<int> (g);
        return { juce::jlimit (0, cells, index), juce::jlimit (0, cells, index + 1), g - static_cast<float> (index) };
    }

    float swellAt (const CoarseGrid& grid, GridPosition row, GridPosition column)
    {
        const auto fx = column.fraction;
        const auto top = (1.0f - fx) * grid[(size_t) row.lower][(size_t) column.lower] + fx * grid[(size_t) row.lower][(size_t) column.upper];
        const auto bottom = (1.0f - fx) * grid[(size_t) row.upper][(size_t) column.lower] + fx * grid[(size_t) row.upper][(size_t) column.upper];
        return ((1.0f - row.fraction) * top + row.fraction * bottom) * swellDepth;
    }

    juce::Colour grainColour (float v)
    {
        const auto level = v > 0.0f ? 1.0f : 0.0f;
        return juce::Colour::fromFloatRGBA (level, level, level, std::min (std::abs (v), maximumAlpha));
    }
}

juce::Image makeNoiseTexture()
{
    Rand48 random (generatorStart);
    const auto grid = makeCoarseGrid (random);

    juce::Image texture (juce::Image::ARGB, textureWidth, textureHeight, true);
    const juce::Image::BitmapData pixels (texture, juce::Image::BitmapData::writeOnly);

    // The generator continues after the grid with one draw per pixel, row by row.
    for (int j = 0; j < textureHeight; ++j)
    {
        const auto row = gridPosition (j, textureHeight, gridRows - 1);

        for (int k = 0; k < textureWidth; ++k)
        {
            const auto swell = swellAt (grid, row, gridPosition (k, textureWidth, gridColumns - 1));
            pixels.setPixelColour (k, j, grainColour (random.nextDraw() * grainDepth + swell));
        }
    }

    return texture;
}
}
