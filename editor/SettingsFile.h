#pragma once

#include <juce_core/juce_core.h>

namespace norvtolm
{
// A settings file as a property set in JUCE's XML properties format: its
// entries under the known keys are read when it is made (editor/PropertiesXml.h),
// and the whole file is written again, with the set's entries alone, whenever
// an entry changes, and only then.
//
// So the file on disk is current when a change returns, a file that was only
// read is never written (one that was refused stays as it is until the user
// changes a setting), and nothing is left to write when the module unloads,
// by which time the folder of the file may be gone.
class SettingsFile : public juce::PropertySet
{
public:
    SettingsFile (const juce::File& file, const juce::StringArray& knownKeys);

private:
    // Runs under the set's lock, so two changes never write at once.
    void propertyChanged() override;

    const juce::File file;

    JUCE_DECLARE_NON_COPYABLE (SettingsFile)
};
}
