#include "editor/EditorSettings.h"
#include "editor/PropertiesXml.h"
#include "editor/layout/DefaultLayout.h"
#include "tests/fuzz/FuzzCheck.h"

namespace
{
// The three settings as the window takes them from a settings file.
struct Settings
{
    float defaultScale;
    int meterSource;
    bool showMeterValue;

    explicit Settings (const juce::PropertySet& file)
        : defaultScale (norvtolm::readDefaultScale (file)),
          meterSource (norvtolm::readMeterSource (file)),
          showMeterValue (norvtolm::readShowMeterValue (file))
    {
    }

    bool operator== (const Settings& other) const
    {
        return defaultScale == other.defaultScale && meterSource == other.meterSource && showMeterValue == other.showMeterValue;
    }
};

// Writes arbitrary bytes as a file of the window's, in a temporary folder of
// its own, and reads it through the real file path as the window reads its
// layout file and its settings file: every element's place, and the three
// settings. A change of one setting writes the file again with the others as
// they were read, so the check writes what was read and reads it back: it
// must give the same settings.
class WindowFilesReading : public FuzzCheck
{
public:
    WindowFilesReading() { folder.createDirectory(); }
    ~WindowFilesReading() override { folder.deleteRecursively(); }

    bool survives (const void* data, size_t size) override
    {
        // An empty file is deleted: either counts as absent.
        if (! file.replaceWithData (data, size))
            return false;

        const norvsum::DesignSettings layout (file, {});

        // The window asks for each element's place as it lays itself out.
        for (const auto& row : norvsum::defaultLayoutRows)
            layout.boundsFor (row.id, { row.x, row.y, row.width, row.height });

        const norvtolm::SettingsFile settings (file, norvtolm::settingsFileKeys());
        const Settings read (settings);

        if (! norvtolm::writePropertiesFile (settings, file))
            return false;

        const norvtolm::SettingsFile again (file, norvtolm::settingsFileKeys());
        return Settings (again) == read;
    }

private:
    const juce::File folder = juce::File::createTempFile ("window-files");
    const juce::File file = folder.getChildFile ("input");
};
}

std::unique_ptr<FuzzCheck> makeFuzzCheck()
{
    return std::make_unique<WindowFilesReading>();
}
