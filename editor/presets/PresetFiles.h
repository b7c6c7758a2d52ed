#pragma once

#include <juce_data_structures/juce_data_structures.h>

// User presets are files of the parameter tree as XML text, "<name>.tolmpreset"
// in the preset folder; the startup default is the same format. Both are read
// with readUntrustedXmlFile (processor/UntrustedXml.h), as strictly as
// the plug-in state.
namespace norvtolm
{
constexpr const char* presetExtension = ".tolmpreset";

// The "Presets" folder of the product folder, which may not be there yet.
juce::File presetFolderLocation();

// The preset folder, created (with its parents) when missing.
juce::File getPresetFolder();

// The preset files directly inside the preset folder, in the order the folder
// lists them.
juce::Array<juce::File> findUserPresets();

// A preset file's name as the menu shows it: without its last extension (a
// leading dot does not start one).
juce::String presetMenuText (const juce::File& presetFile);

// Why a typed preset name cannot name a file directly inside the folder that
// a save can write (with the temporary file the save writes beside it first),
// or an empty text when it can. The name is taken as typed, already trimmed.
juce::String presetNameProblem (const juce::String& name, const juce::File& folder);

// Writes a parameter tree as XML text in JUCE's default text format; false
// when the file could not be written.
bool writeParameterTree (const juce::ValueTree& tree, const juce::File& file);
}
