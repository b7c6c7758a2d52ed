#include "processor/TolmStripProcessor.h"

#include "processor/MakerFolders.h"
#include "processor/UntrustedXml.h"
#include "processor/WindowScaleLimits.h"

// The state blob is the parameter tree with the window scale on its root, as XML
// in JUCE's binary wrapper. The startup-default file holds the parameter tree alone.

namespace
{
constexpr juce::uint32 stateMagic = 0x21324356;
}

void TolmStripProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto tree = apvts.copyState();
    tree.setProperty ("guiScale", (double) guiScale.load(), nullptr);
    tree.setProperty ("guiScaleUserSet", guiScaleUserSet.load(), nullptr);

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

    const auto tree = juce::ValueTree::fromXml (*xml);
    // Scale values outside 1..2, or not numbers, never reach the editor.
    savedGuiScale = windowscale::limited (tree.getProperty ("guiScale", 1.0));
    guiScaleUserSet = (bool) tree.getProperty ("guiScaleUserSet", false);
    apvts.replaceState (tree);
}

void TolmStripProcessor::loadStartupDefault()
{
    if (const auto xml = readUntrustedXmlFile (getStartupDefaultFile()))
        apvts.replaceState (juce::ValueTree::fromXml (*xml));
}

juce::File getStartupDefaultFile()
{
    return productFolder().getChildFile ("startup-default.xml");
}
