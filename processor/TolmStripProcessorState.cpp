#include "processor/TolmStripProcessor.h"

#include "processor/MakerFolders.h"
#include "processor/ParameterTreeReader.h"
#include "processor/TextValues.h"
#include "processor/UntrustedXml.h"
#include "processor/WindowScaleLimits.h"

// The state blob is the parameter tree with the window scale on its root, as XML
// in JUCE's binary wrapper. The startup-default file holds the parameter tree alone.
// Both are read by their known values alone (processor/ParameterTreeReader.h), so
// that a restore followed by a save writes what a fresh instance with the same
// values writes.

namespace
{
constexpr juce::uint32 stateMagic = 0x21324356;
constexpr const char* guiScaleAttribute = "guiScale";
constexpr const char* guiScaleUserSetAttribute = "guiScaleUserSet";
}

void TolmStripProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // An instance whose size the user chose saves that size, which its window
    // has whenever it is open: a session restored and saved again without its
    // window ever being opened keeps the chosen size instead of falling back
    // to 1. Otherwise the scale in use is saved, which no restore reads.
    const bool userSet = guiScaleUserSet.load();
    const auto scale = userSet ? savedGuiScale.load() : guiScale.load();

    auto tree = apvts.copyState();
    tree.setProperty (guiScaleAttribute, (double) scale, nullptr);
    tree.setProperty (guiScaleUserSetAttribute, userSet, nullptr);

    if (auto xml = tree.createXml())
        copyXmlToBinary (*xml, destData);
}

void TolmStripProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return;

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return;

    const auto textLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (textLength <= 0)
        return;

    const auto xml = parseUntrustedXml (bytes + 8, std::min (textLength, sizeInBytes - 8));

    if (xml == nullptr)
        return;

    // Scale values outside 1..2 never reach the editor; a missing scale, or
    // one that is not a number, is 1.
    savedGuiScale = windowscale::limited (readNumber (xml->getStringAttribute (guiScaleAttribute)).value_or (1.0));
    guiScaleUserSet = readSwitch (xml->getStringAttribute (guiScaleUserSetAttribute));
    apvts.replaceState (readParameterTree (*xml, apvts));
}

void TolmStripProcessor::loadStartupDefault()
{
    loadParameterTreeFile (getStartupDefaultFile(), apvts);
}

juce::File getStartupDefaultFile()
{
    return productFolder().getChildFile ("startup-default.xml");
}
