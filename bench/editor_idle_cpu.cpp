// What the open window costs while it shows a moving meter: the process's CPU
// time, as a share of one core, with the window open in a top-level window and
// the output bargraph following a level that moves as audio would (audio
// itself not running). Run it under an X server (xvfb-run on a machine
// without a display):
//
//   editor_idle_cpu [SECONDS=20] [SCALE=1]
#include "GuiSession.h"
#include "editor/TolmEditor.h"
#include "editor/WindowScale.h"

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

// The process's CPU time over some seconds of the message loop, as a share of
// one core.
double shareOfOneCore (double seconds)
{
    const auto cpuStart = processCpuSeconds();
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));
    const auto cpu = processCpuSeconds() - cpuStart;
    return cpu / ((juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0);
}

// A host's top-level window around a component, shown.
struct HostWindow : public juce::DocumentWindow
{
    explicit HostWindow (juce::Component& content)
        : juce::DocumentWindow ("Norv Audio Sarnel Channel", juce::Colours::black, 0, true)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&content, true);
        setVisible (true);
    }

    ~HostWindow() override { clearContentComponent(); }
};

// The window's own cost over that of an empty window of the same size, with
// the same moving levels: JUCE itself keeps a window busy (it wakes 60 to 100
// times a second for the display's refresh).
double emptyWindowShare (TolmStripProcessor& processor, int width, int height, double seconds)
{
    MovingLevels levels (processor);
    juce::Component empty;
    empty.setSize (width, height);
    HostWindow window (empty);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
    return shareOfOneCore (seconds);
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

    double editorShare = 0.0;
    {
        TolmEditor editor (processor);
        HostWindow window (editor);
        MovingLevels levels (processor);

        // Past the window's first paint and its settling after it is attached.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (4000);
        editorShare = shareOfOneCore (seconds);
    }

    const auto width = norvtolm::scaledWidth (scale), height = norvtolm::scaledHeight (scale);
    const auto emptyShare = emptyWindowShare (processor, width, height, seconds);

    std::printf ("window %d x %d at scale %.2f over %.0f s, in %% of one core: %.2f open with a moving meter, "
                 "%.2f for an empty window, %.2f the window's own\n",
                 width, height, (double) scale, seconds, 100.0 * editorShare, 100.0 * emptyShare, 100.0 * (editorShare - emptyShare));
    return 0;
}
