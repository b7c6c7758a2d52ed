#include "processor/TolmStripProcessor.h"

#include "processor/MakerFolders.h"
#include "processor/ParameterTreeXml.h"

#include <cmath>
#include <cstring>

// The state blob is the parameter tree with the window scale on its root, as XML
// in JUCE's binary wrapper. The startup-default file holds the parameter tree alone.

namespace
{
constexpr juce::uint32 stateMagic = 0x21324356;

// Scale values outside 1..2, or not numbers, never reach the editor.
float limitedScale (double scale)
{
    if (! std::isfinite (scale) || scale < 1.0)
        return 1.0f;

    return (float) std::min (scale, 2.0);
}

// Strict UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
// JUCE's own check lets some of these through, and its XML writer then
// saves them as text that its parser refuses.
bool isValidUtf8 (const juce::uint8* bytes, int length)
{
    for (int i = 0; i < length;)
    {
        const auto lead = bytes[i];
        int extra = 0;
        juce::uint8 low = 0x80, high = 0xbf; // range of the byte after the lead

        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead == 0xe0)
        {
            extra = 2;
            low = 0xa0;
        }
        else if (lead == 0xed)
        {
            extra = 2;
            high = 0x9f;
        }
        else if (lead >= 0xe1 && lead <= 0xef)
            extra = 2;
        else if (lead == 0xf0)
        {
            extra = 3;
            low = 0x90;
        }
        else if (lead >= 0xf1 && lead <= 0xf3)
            extra = 3;
        else if (lead == 0xf4)
        {
            extra = 3;
            high = 0x8f;
        }
        else
            return false;

        if (i + extra >= length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;

        for (int k = 2; k <= extra; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;

        i += extra + 1;
    }

    return true;
}

// The text of a state blob; empty unless the bytes are valid UTF-8. The text
// ends at the first zero byte, as a C string does.
juce::String utf8Text (const char* bytes, int length)
{
    const auto textLength = (int) strnlen (bytes, (size_t) length);

    if (! isValidUtf8 (reinterpret_cast<const juce::uint8*> (bytes), textLength))
        return {};

    return juce::String::fromUTF8 (bytes, textLength);
}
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

    const auto text = utf8Text (bytes + 8, std::min (textLength, sizeInBytes - 8));
    const auto xml = parseParameterTreeXml (text);

    if (xml == nullptr)
        return;

    const auto tree = juce::ValueTree::fromXml (*xml);
    savedGuiScale = limitedScale (tree.getProperty ("guiScale", 1.0));
    guiScaleUserSet = (bool) tree.getProperty ("guiScaleUserSet", false);
    apvts.replaceState (tree);
}

void TolmStripProcessor::loadStartupDefault()
{
    const auto file = getStartupDefaultFile();

    if (! file.existsAsFile())
        return;

    if (const auto xml = parseParameterTreeXml (file.loadFileAsString()))
        apvts.replaceState (juce::ValueTree::fromXml (*xml));
}

juce::File getStartupDefaultFile()
{
    return productFolder().getChildFile ("startup-default.xml");
}
