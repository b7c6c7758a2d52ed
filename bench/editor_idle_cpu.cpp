// What the open window costs while it shows a moving meter: the process's CPU
// time, as a share of one core, with the window open in a top-level window and
// the output bargraph following a level that moves as audio would (audio
// itself not running). Run it under an X server (xvfb-run on a machine
// without a display):
//
//   editor_idle_cpu [SECONDS=20] [SCALE=1]
#include "GuiSession.h"
#include "editor/TolmEditor.h"

#include <cmath>
#include <ctime>

namespace
{
// Moves the processor's output levels as blocks of audio would, 25 times a
// second: a slow swell between -40 and 0 dB.
class MovingLevels : private juce::Timer
{
public:
    explicit MovingLevels (TolmStripProcessor& p) : processor (p) { startTimer (40); }

private:
    void timerCallback() override
    {
        phase += 0.05;
        const auto level = (float) (-20.0 + 20.0 * std::sin (phase));
        processor.outPeakDb = level;
        processor.outRmsDb = level - 3.0f;
    }

    TolmStripProcessor& processor;
    double phase = 0.0;
};

double processCpuSeconds()
{
    return (double) std::clock() / CLOCKS_PER_SEC;
}
}

int main (int argc, char** argv)
{
    const auto seconds = argc > 1 ? std::atof (argv[1]) : 20.0;
    const auto scale = argc > 2 ? (float) std::atof (argv[2]) : 1.0f;

    GuiSession session;
    TolmStripProcessor processor;
    processor.guiScaleUserSet = true;
    processor.savedGuiScale = scale;

    TolmEditor editor (processor);
    juce::DocumentWindow window ("Norv Audio Sarnel Channel", juce::Colours::black, 0, true);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&editor, true);
    window.setVisible (true);
    MovingLevels levels (processor);

    // Past the window's first paint and its settling after it is attached.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (4000);

    const auto cpuStart = processCpuSeconds();
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));
    const auto cpu = processCpuSeconds() - cpuStart;
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;

    std::printf ("window %d x %d at scale %.2f: %.2f %% of one core (%.3f s of CPU in %.1f s)\n",
                 editor.getWidth(), editor.getHeight(), (double) scale, 100.0 * cpu / wall, cpu, wall);
    window.clearContentComponent();
    return 0;
}
