#include "editor/EditorSettings.h"
#include "editor/PropertiesXml.h"
#include "editor/layout/DefaultLayout.h"
#include "editor/presets/PresetFiles.h"
#include "processor/MakerFolders.h"
#include "processor/TolmStripProcessor.h"
#include "tests/support/GuiSession.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ParameterMoves.h"
#include "tests/support/StateXml.h"
#include "tests/plugin/vst3/TrailedStates.h"

#include <iostream>
#include <utility>
#include <vector>

// Writes the fuzz targets' seed inputs, a folder per target, and the fuzzers'
// dictionary: the plug-in's own files as it writes them, and every row of the
// hostile-file table, made afresh at each run so that a row added to the
// table is a seed at once.
//
//   fuzz_seeds FOLDER    writes FOLDER/state/, FOLDER/vst3_state/, FOLDER/window_files/,
//                        FOLDER/parameter_files/ and FOLDER/xml.dict

namespace
{
using Seeds = std::vector<std::pair<juce::String, juce::MemoryBlock>>;

juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// The window's files as the plug-in writes them, in the session's folders: a
// preset of the parameter tree (the startup default's format too), the
// settings file with every setting changed, and a layout file holding the
// built-in layout. The window never writes a layout file: this one is written
// as the settings file is.
Seeds ownFiles (const juce::ValueTree& parameters)
{
    const auto folder = userMakerFolder();
    folder.createDirectory();

    const auto preset = folder.getChildFile (juce::String ("preset") + norvtolm::presetExtension);
    norvtolm::writeParameterTree (parameters, preset);

    norvtolm::saveDefaultScale (1.5f);
    norvtolm::saveMeterSource (norvtolm::inputRms);
    norvtolm::saveShowMeterValue (true);

    juce::PropertySet layout;

    for (const auto& row : norvsum::defaultLayoutRows)
        layout.setValue (norvsum::DesignSettings::layoutKeyPrefix + juce::String (row.id),
                         juce::StringArray { juce::String (row.x), juce::String (row.y), juce::String (row.width), juce::String (row.height) }.joinIntoString (","));

    const auto layoutFile = folder.getChildFile (norvsum::DesignSettings::layoutFileName);
    norvtolm::writePropertiesFile (layout, layoutFile);

    return { { "own-preset", contentOf (preset) },
             { "own-settings", contentOf (folder.getChildFile (norvtolm::settingsFileName)) },
             { "own-layout", contentOf (layoutFile) } };
}

// A seed's file name: the prefix, then what a table's row says it is.
juce::String seedName (const char* prefix, const char* what)
{
    return prefix + juce::String (what).toLowerCase().replaceCharacters (" ,", "--").retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789-");
}

// Every row of the hostile-file table that is a file, named by what it is.
Seeds hostileFiles()
{
    Seeds seeds;

    for (const auto& c : userFileCases)
        if (c.content != nullptr)
            seeds.emplace_back (seedName ("hostile-", c.what), c.content());

    return seeds;
}

// The bytes of each as the text of a state blob.
Seeds asStateBlobs (const Seeds& files)
{
    Seeds blobs;

    for (const auto& [name, bytes] : files)
        blobs.emplace_back (name, stateBlobAround (bytes.getData(), bytes.getSize()));

    return blobs;
}

// A state as JUCE's VST3 layer saves it, and every row of the table of its
// trailers, around the given blob.
Seeds asVst3States (const juce::MemoryBlock& blob)
{
    Seeds states;

    for (const auto& c : trailedstates::casesAround (blob))
        states.emplace_back (seedName ("trailer-", c.what), c.state);

    return states;
}

void append (Seeds& seeds, const Seeds& more)
{
    seeds.insert (seeds.end(), more.begin(), more.end());
}

bool write (const juce::File& folder, const Seeds& seeds)
{
    if (! folder.createDirectory())
        return false;

    for (const auto& [name, bytes] : seeds)
        if (bytes.isEmpty() || ! folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()))
            return false;

    return true;
}

// The checked-in dictionary, then the parameter IDs, which the processor's
// parameters take from processor/ParameterIds.h.
juce::String dictionary (const juce::AudioProcessor& processor)
{
    auto text = juce::File (NORV_FUZZ_DICTIONARY).loadFileAsString();

    if (text.isEmpty())
        return {};

    text << "\n# The parameter IDs, written by fuzz_seeds.\n";

    for (const auto* parameter : processor.getParameters())
        if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter))
            text << "\"" << withId->paramID << "\"\n";

    return text;
}
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: fuzz_seeds FOLDER\n";
        return 2;
    }

    const GuiSession session;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    TolmStripProcessor fresh, moved;
    moveEveryControl (moved);

    auto files = ownFiles (moved.apvts.copyState());
    append (files, hostileFiles());

    Seeds state { { "own-state-fresh", savedState (fresh) }, { "own-state-moved", savedState (moved) } };
    append (state, asStateBlobs (files));

    const auto dictionaryText = dictionary (fresh);

    if (! write (folder.getChildFile ("state"), state) || ! write (folder.getChildFile ("window_files"), files)
        || ! write (folder.getChildFile ("parameter_files"), files)
        || ! write (folder.getChildFile ("vst3_state"), asVst3States (savedState (moved)))
        || dictionaryText.isEmpty() || ! folder.getChildFile ("xml.dict").replaceWithText (dictionaryText))
    {
        std::cerr << "fuzz_seeds: could not write the seeds into " << folder.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
