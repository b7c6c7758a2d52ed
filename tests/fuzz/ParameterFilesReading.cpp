#include "processor/ParameterTreeReader.h"
#include "processor/TolmStripProcessor.h"
#include "processor/UntrustedXml.h"
#include "tests/fuzz/ExpectedParameters.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ParameterMoves.h"
#include "tests/support/StateXml.h"

namespace
{
// Writes arbitrary bytes as the startup default and as a preset, and reads
// them through the real file path: a new instance starts from the startup
// default, and a preset is loaded into an instance whose every control has
// moved. Every parameter must then hold the value that the file gives it
// read apart from the plug-in's reader (ExpectedParameters.h); a file that
// the guarded reader refuses, larger than it takes among them, leaves the
// defaults, or the moved controls.
class ParameterFilesReading : public FuzzCheck
{
public:
    ParameterFilesReading()
    {
        startupDefault.getParentDirectory().createDirectory();
        preset.getParentDirectory().createDirectory();
    }

    ~ParameterFilesReading() override
    {
        startupDefault.deleteFile();
        preset.getParentDirectory().deleteRecursively();
    }

    bool survives (const void* data, size_t size) override
    {
        runPostedCalls();

        // An empty file is deleted: either counts as absent.
        if (! startupDefault.replaceWithData (data, size) || ! preset.replaceWithData (data, size))
            return false;

        const auto xml = size <= (size_t) maxUntrustedXmlBytes ? parseUntrustedXml (static_cast<const char*> (data), (int) size) : nullptr;

        const TolmStripProcessor fresh;
        const auto fromStartupDefault = xml != nullptr ? expected::parameterValues (*xml, fresh) : defaults;

        restoreState (moved, movedState);
        loadParameterTreeFile (preset, moved.apvts);
        const auto fromPreset = xml != nullptr ? expected::parameterValues (*xml, moved) : movedValues;

        return expected::holds (fresh, fromStartupDefault) && expected::holds (moved, fromPreset);
    }

private:
    static juce::MemoryBlock movedControls (TolmStripProcessor& processor)
    {
        moveEveryControl (processor);
        return savedState (processor);
    }

    const juce::File startupDefault = getStartupDefaultFile();
    const juce::File preset = juce::File::createTempFile ("presets").getChildFile ("input.tolmpreset");

    // Made before the startup default is written.
    const std::vector<float> defaults = expected::currentValues (TolmStripProcessor());
    TolmStripProcessor moved;
    const juce::MemoryBlock movedState = movedControls (moved);
    const std::vector<float> movedValues = expected::currentValues (moved);
};
}

std::unique_ptr<FuzzCheck> makeFuzzCheck()
{
    return std::make_unique<ParameterFilesReading>();
}
