// What the open window costs while it shows a moving meter: the process's CPU
// time, as a share of one core, with the window open in a top-level window and
// the output bargraph following a level that moves as audio would (audio
// itself not running). The message loop blocks between events, as a host's
// does. Run it under an X server (xvfb-run on a machine without a display):
//
//   editor_idle_cpu [SECONDS=20] [SCALE=1] [empty]
//
// With "empty" it measures an empty window of the same size instead: JUCE
// itself keeps any window busy (it wakes 60 to 100 times a second for the
// display's refresh), and the difference is the window's own cost.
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

double processCpuSeconds()
{
    return (double) std::clock() / CLOCKS_PER_SEC;
}

// Runs the message loop, past the window's first paint and its settling after
// it is attached, then measures the process's CPU time for some seconds.
class Measurement : private juce::Timer
{
public:
    explicit Measurement (double secondsToMeasure) : seconds (secondsToMeasure) { startTimer (4000); }

    // The share of one core.
    double run()
    {
        juce::MessageManager::getInstance()->runDispatchLoop();
        return cpu / wall;
    }

private:
    void timerCallback() override
    {
        if (wallStart == 0.0)
        {
            cpuStart = processCpuSeconds();
            wallStart = juce::Time::getMillisecondCounterHiRes();
            startTimer ((int) (seconds * 1000.0));
            return;
        }

        cpu = processCpuSeconds() - cpuStart;
        wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
        stopTimer();
        juce::MessageManager::getInstance()->stopDispatchLoop();
    }

    const double seconds;
    double cpuStart = 0.0, wallStart = 0.0, cpu = 0.0, wall = 1.0;
};
}

int main (int argc, char** argv)
{
    const auto seconds = argc > 1 ? std::atof (argv[1]) : 20.0;
    const auto scale = argc > 2 ? (float) std::atof (argv[2]) : 1.0f;
    const auto empty = argc > 3 && juce::String (argv[3]) == "empty";

    GuiSession session;
    TolmStripProcessor processor;
    processor.guiScaleUserSet = true;
    processor.savedGuiScale = scale;

    TolmEditor editor (processor);
    juce::Component emptyWindow;
    emptyWindow.setSize (editor.getWidth(), editor.getHeight());

    HostWindow window (empty ? emptyWindow : static_cast<juce::Component&> (editor));
    MovingLevels levels (processor);
    const auto share = Measurement (seconds).run();

    std::printf ("%s window %d x %d at scale %.2f with a moving meter: %.2f %% of one core over %.0f s\n",
                 empty ? "an empty" : "the plug-in's", editor.getWidth(), editor.getHeight(), (double) scale, 100.0 * share, seconds);
    return 0;
}
