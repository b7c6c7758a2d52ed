#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The per-user editor settings file, "Sarnel Channel.settings" in the maker's
// folder, shared by every instance and both plug-in modules: the default
// window scale for instances without a chosen one, the output meter's source
// and whether the peak readout shows. Every write is on disk when it returns.
// Message thread only.
namespace norvtolm
{
// The settings file of the module, opened on first use and kept until the
// module is unloaded (or the process ends).
juce::PropertiesFile& getGlobalSettings();

// The stored default scale, limited to 1..2 (1 when missing or not a number).
float readDefaultScale();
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
void saveMeterSource (int source);

bool readShowMeterValue();
void saveShowMeterValue (bool show);
}
