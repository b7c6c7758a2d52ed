// The window's cost: opening it (construction and the first paint, which
// renders the static panel), and a later repaint, which composites it, at
// scale 1 and 2.
#include "GuiSession.h"
#include "editor/TolmEditor.h"

#include <benchmark/benchmark.h>

namespace
{
void paintOnce (TolmEditor& editor)
{
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
    benchmark::DoNotOptimize (image.getPixelAt (0, 0));
}

void BM_OpenEditorAndPaint (benchmark::State& state)
{
    TolmStripProcessor processor;
    const auto scale = (float) state.range (0) / 100.0f;
    processor.guiScaleUserSet = true;
    processor.savedGuiScale = scale;

    for (auto _ : state)
    {
        TolmEditor editor (processor);
        paintOnce (editor);
    }
}

void BM_RepaintEditor (benchmark::State& state)
{
    TolmStripProcessor processor;
    processor.guiScaleUserSet = true;
    processor.savedGuiScale = (float) state.range (0) / 100.0f;
    TolmEditor editor (processor);
    paintOnce (editor);

    for (auto _ : state)
        paintOnce (editor);
}

BENCHMARK (BM_OpenEditorAndPaint)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RepaintEditor)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
}

int main (int argc, char** argv)
{
    // An empty home folder: every run measures the same window, whatever the
    // settings and layout files of whoever runs it.
    GuiSession session;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
