#include "editor/EditorSettings.h"

#include "editor/WindowScale.h"
#include "processor/MakerFolders.h"
#include "processor/TextValues.h"

namespace norvtolm
{
namespace
{
    constexpr const char* defaultScaleKey = "defaultScale";
    constexpr const char* meterSourceKey = "meterSource";
    constexpr const char* showMeterValueKey = "showMeterValue";
}

juce::StringArray settingsFileKeys()
{
    return { defaultScaleKey, meterSourceKey, showMeterValueKey };
}

SettingsFile& getGlobalSettings()
{
    // Shared by every instance, and destroyed with the module's other statics
    // when the host unloads the module, after its last instance: an object
    // never deleted would stay behind on the heap at every unload, with
    // nothing left to reach it. Every change is on disk already by then, and
    // the destruction writes nothing.
    static SettingsFile settings (userMakerFolder().getChildFile (settingsFileName), settingsFileKeys());
    return settings;
}

int limitedMeterSource (int source)
{
    return juce::jlimit ((int) outputPeak, (int) inputRms, source);
}

float readDefaultScale()
{
    return readDefaultScale (getGlobalSettings());
}

float readDefaultScale (const juce::PropertySet& settings)
{
    return windowscale::limited (readNumber (settings.getValue (defaultScaleKey)).value_or (1.0));
}

void saveDefaultScale (float scale)
{
    getGlobalSettings().setValue (defaultScaleKey, (double) windowscale::limited (scale));
}

int readMeterSource()
{
    return readMeterSource (getGlobalSettings());
}

int readMeterSource (const juce::PropertySet& settings)
{
    const auto source = readNumber (settings.getValue (meterSourceKey));
    return source.has_value() ? limitedMeterSource ((int) juce::jlimit ((double) outputPeak, (double) inputRms, *source)) : outputPeak;
}

void saveMeterSource (int source)
{
    getGlobalSettings().setValue (meterSourceKey, limitedMeterSource (source));
}

bool readShowMeterValue()
{
    return readShowMeterValue (getGlobalSettings());
}

bool readShowMeterValue (const juce::PropertySet& settings)
{
    return readSwitch (settings.getValue (showMeterValueKey));
}

void saveShowMeterValue (bool show)
{
    getGlobalSettings().setValue (showMeterValueKey, show);
}
}
