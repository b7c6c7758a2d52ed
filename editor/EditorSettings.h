#pragma once

#include "editor/SettingsFile.h"

// The per-user editor settings file, "Sarnel Channel.settings" in the maker's
// folder, shared by every instance and both plug-in modules: the default
// window scale for instances without a chosen one, the output meter's source
// and whether the peak readout shows. A file that cannot be read counts as
// absent (every setting at its default); the file is written only when a
// setting changes, and every write is on disk when it returns.
// Message thread only.
namespace norvtolm
{
// The file name of the settings file, in the user's maker folder.
constexpr const char* settingsFileName = "Sarnel Channel.settings";

// The keys of the three settings: the only entries read from the file.
juce::StringArray settingsFileKeys();

// The settings file of the module, read on first use and kept until the
// module is unloaded (or the process ends).
SettingsFile& getGlobalSettings();

// Each setting is read from the module's settings file, or from the given
// entries of one, as the file's text gives it: the reading limits it to what
// the window can show, and a value missing or not a number gives its default.

// The stored default scale, limited to 1..2 (1 when missing or not a number).
float readDefaultScale();
float readDefaultScale (const juce::PropertySet& settings);
void saveDefaultScale (float scale);

// The output meter's source: 0 output peak, 1 output RMS, 2 input peak, 3 input RMS.
enum MeterSource
{
    outputPeak = 0,
    outputRms = 1,
    inputPeak = 2,
    inputRms = 3
};

// A source limited to the four there are.
int limitedMeterSource (int source);

int readMeterSource();
int readMeterSource (const juce::PropertySet& settings);
void saveMeterSource (int source);

bool readShowMeterValue();
bool readShowMeterValue (const juce::PropertySet& settings);
void saveShowMeterValue (bool show);
}
