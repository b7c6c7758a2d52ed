#include "processor/TolmStripProcessor.h"
#include "tests/support/ChosenWindowSize.h"
#include "tests/support/ParameterMoves.h"
#include "tests/support/StateXml.h"

#include <gtest/gtest.h>

#include <map>

// Sessions, presets and startup defaults written by version 1.2.4 of the
// plug-in, kept as they were saved (stored-states/): a fresh instance, one
// with every control moved and a window size chosen, and instances saved
// after restoring a state of every control, a partial tree, a tree under
// another root, a tree with elements and attributes the plug-in does not
// know, and values out of range. Beside each file, "<file>.values" holds the
// plain value of every parameter and the window scale that version restored
// from it. Every stored file must keep loading to those values, and a fresh
// instance must keep writing the same bytes.

namespace
{
const juce::File storedStates (NORV_STORED_STATES);

juce::MemoryBlock bytesOf (const juce::String& name)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (storedStates.getChildFile (name).loadFileAsData (bytes)) << name;
    return bytes;
}

juce::MemoryBlock presetTextOf (TolmStripProcessor& processor)
{
    const auto text = processor.apvts.copyState().createXml()->toString();
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// The instance a stored file loads into: a session through the host's
// restore, a preset or startup default as the startup default of a new
// instance, which reads it as the preset command does.
std::unique_ptr<TolmStripProcessor> loaded (const juce::File& file)
{
    if (file.hasFileExtension ("state"))
    {
        auto processor = std::make_unique<TolmStripProcessor>();
        const auto blob = bytesOf (file.getFileName());
        processor->setStateInformation (blob.getData(), (int) blob.getSize());
        return processor;
    }

    const auto startupDefault = getStartupDefaultFile();
    startupDefault.getParentDirectory().createDirectory();
    file.copyFileTo (startupDefault);
    auto processor = std::make_unique<TolmStripProcessor>();
    startupDefault.getParentDirectory().deleteRecursively();
    return processor;
}

using Values = std::map<juce::String, float>;

// Every parameter's plain value, then the two window-scale fields.
Values valuesOf (TolmStripProcessor& processor)
{
    Values values;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getValue());

    values["savedGuiScale"] = processor.savedGuiScale.load();
    values["guiScaleUserSet"] = processor.guiScaleUserSet.load() ? 1.0f : 0.0f;
    return values;
}

// "<key> <value>" per line, each value written with enough digits to read
// back as the same float.
Values storedValues (const juce::File& file)
{
    Values values;
    juce::StringArray lines;
    lines.addLines (file.getSiblingFile (file.getFileName() + ".values").loadFileAsString());
    lines.removeEmptyStrings();

    for (const auto& line : lines)
        values[line.upToFirstOccurrenceOf (" ", false, false)] = line.fromFirstOccurrenceOf (" ", false, false).getFloatValue();

    return values;
}

juce::Array<juce::File> storedFiles()
{
    juce::Array<juce::File> files;

    for (const auto& file : storedStates.findChildFiles (juce::File::findFiles, false))
        if (! file.hasFileExtension ("values"))
            files.add (file);

    return files;
}
} // namespace

TEST (StoredStatesTest, AFreshInstanceWritesWhatVersion124Wrote)
{
    TolmStripProcessor fresh;
    EXPECT_TRUE (savedState (fresh) == bytesOf ("fresh.state"));
    EXPECT_TRUE (presetTextOf (fresh) == bytesOf ("fresh.tolmpreset"));

    TolmStripProcessor moved;
    moveEveryControl (moved);
    chooseWindowSize (moved, 1.5f);
    EXPECT_TRUE (savedState (moved) == bytesOf ("every-control-moved.state"));
    EXPECT_TRUE (presetTextOf (moved) == bytesOf ("every-control-moved.tolmpreset"));
}

TEST (StoredStatesTest, EveryStoredFileLoadsTheValuesVersion124Loaded)
{
    const auto files = storedFiles();
    ASSERT_EQ (files.size(), 14);

    for (const auto& file : files)
    {
        const auto expected = storedValues (file);
        auto actual = valuesOf (*loaded (file));
        ASSERT_EQ (expected.size(), 55) << file.getFileName();

        for (const auto& [key, value] : expected)
            EXPECT_EQ (actual[key], value) << file.getFileName() << ": " << key;
    }
}

// Whatever a stored file held besides its values (rows without a value,
// another root, unknown elements and attributes, values out of range), the
// instance it loads into saves what a fresh instance with its values saves.
TEST (StoredStatesTest, EveryStoredFileSavesAgainAsAFreshInstanceWithItsValues)
{
    for (const auto& file : storedFiles())
    {
        const auto restored = loaded (file);
        TolmStripProcessor fresh;

        for (int i = 0; i < fresh.getParameters().size(); ++i)
            fresh.getParameters()[i]->setValueNotifyingHost (restored->getParameters()[i]->getValue());

        if (restored->guiScaleUserSet.load())
            chooseWindowSize (fresh, restored->savedGuiScale.load());

        EXPECT_TRUE (savedState (*restored) == savedState (fresh)) << file.getFileName();
        EXPECT_TRUE (presetTextOf (*restored) == presetTextOf (fresh)) << file.getFileName();
    }
}
