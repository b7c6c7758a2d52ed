// The window's panel at scale 1 and 2 (the argument is the editor's width):
// one full paint drawn directly, one paint from the panel image (what every
// repaint of the open window costs), and the first paint of a new window,
// which makes the texture and draws the panel image.
#include "editor/panel/NoiseTexture.h"
#include "editor/panel/PanelDrawing.h"
#include "editor/panel/PanelPainter.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace norvsum;

int heightFor (int width) { return width * 550 / 470; }

void BM_PanelDirectPaint (benchmark::State& state)
{
    const auto width = (int) state.range (0), height = heightFor (width);
    const auto texture = makeNoiseTexture();
    juce::Image target (juce::Image::RGB, width, height, true);
    const auto paint = [&]
    {
        juce::Graphics g (target);
        drawPanel (g, width, height, texture, sharedLogo());
    };

    // The first text drawn in a process loads the fonts; that is not timed.
    paint();

    for (auto _ : state)
        paint();
}

void BM_PanelCachedPaint (benchmark::State& state)
{
    const auto width = (int) state.range (0), height = heightFor (width);
    PanelPainter painter;
    juce::Image target (juce::Image::RGB, width, height, true);

    for (auto _ : state)
    {
        juce::Graphics g (target);
        painter.paint (g, width, height);
    }
}

void BM_PanelFirstPaint (benchmark::State& state)
{
    const auto width = (int) state.range (0), height = heightFor (width);
    juce::Image target (juce::Image::RGB, width, height, true);

    for (auto _ : state)
    {
        PanelPainter painter;
        juce::Graphics g (target);
        painter.paint (g, width, height);
    }
}

BENCHMARK (BM_PanelDirectPaint)->Arg (470)->Arg (940)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PanelCachedPaint)->Arg (470)->Arg (940)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PanelFirstPaint)->Arg (470)->Arg (940)->Unit (benchmark::kMillisecond);
}
