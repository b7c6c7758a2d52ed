// The guarded XML reader on the heaviest texts of each kind that fit in its
// size limit, next to a saved state of ours: the hostile ones it refuses, and
// the heaviest it takes within its limits on nesting, elements, attributes,
// names, references and character data (ms per read, parse and tree
// included, and how far one read raises the peak memory, in MB). A session's
// restore of the heaviest state it takes, against the parse alone. Every file
// of the tests' hostile-file table as a session's state. The window's
// properties reader on a file of that size holding as many entries as fit.
#include "editor/PropertiesXml.h"
#include "processor/TolmStripProcessor.h"
#include "processor/UntrustedXml.h"
#include "processor/XmlShape.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/HostileXml.h"
#include "tests/support/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace
{
juce::String repeated (const juce::String& piece, int times)
{
    return juce::String::repeatedString (piece, times);
}

// The given number of pieces between a head and a tail, each piece's filler
// repeated so that the whole text is as long as the size limit.
juce::String filled (const juce::String& head, int pieces, const juce::String& pieceHead, const juce::String& filler,
                     const juce::String& pieceTail, const juce::String& tail)
{
    const auto fixed = head.length() + tail.length() + pieces * (pieceHead.length() + pieceTail.length());
    const auto fillers = (maxUntrustedXmlBytes - fixed) / pieces / filler.length();
    return head + repeated (pieceHead + repeated (filler, fillers) + pieceTail, pieces) + tail;
}

juce::String filled (int pieces, const juce::String& pieceHead, const juce::String& filler, const juce::String& pieceTail)
{
    return filled ("<r>", pieces, pieceHead, filler, pieceTail, "</r>");
}

// How far one more run of the work raises the process's peak memory, in MB.
void countPeakMemory (benchmark::State& state, const std::function<void()>& work)
{
    const PeakMemoryGrowth memory;
    work();
    state.counters["MB"] = memory.megabytes();
}

void read (benchmark::State& state, const juce::String& text, bool isRead)
{
    const auto bytes = text.toStdString();

    for (auto _ : state)
        benchmark::DoNotOptimize (parseUntrustedXml (bytes.data(), (int) bytes.size()));

    countPeakMemory (state, [&]
                     {
                         if ((parseUntrustedXml (bytes.data(), (int) bytes.size()) != nullptr) != isRead)
                             state.SkipWithError (isRead ? "the text was refused" : "the text was read"); });

    state.counters["KiB"] = (double) bytes.size() / 1024.0;
}

void BM_ValidState (benchmark::State& state)
{
    TolmStripProcessor processor;
    read (state, processor.apvts.copyState().toXmlString(), true);
}

// Nesting: opened and never closed to the size limit, and chains as deep as
// taken, as many as the element limit allows, holding the rest as text.
void BM_NestingRefused (benchmark::State& state)
{
    read (state, "<r>" + repeated ("<n>", maxUntrustedXmlBytes / 3 - 1), false);
}

void BM_NestingTaken (benchmark::State& state)
{
    const auto levels = xmlshape::maxNesting - 1;
    read (state, filled ((xmlshape::maxElements - 1) / levels, repeated ("<n>", levels), "x", repeated ("</n>", levels)), true);
}

// Elements: empty siblings to the size limit, and as many as taken, each
// with its share of the attributes and the rest of the text.
void BM_ElementsRefused (benchmark::State& state)
{
    read (state, hostilexml::filledText ({}, "<e/>", maxUntrustedXmlBytes), false);
}

void BM_ElementsTaken (benchmark::State& state)
{
    juce::String head = "<e";

    for (int i = 0; i < xmlshape::maxAttributes / xmlshape::maxElements; ++i)
        head << " " << hostilexml::shortName (i) << "=\"1\"";

    read (state, filled (xmlshape::maxElements - 1, head + ">", "x", "</e>"), true);
}

// Attributes: distinct names on one element to the size limit, and as many
// as taken, under as many names as taken, with values that share the rest of
// the text and hold as many references as taken.
void BM_AttributesRefused (benchmark::State& state)
{
    read (state, hostilexml::manyAttributesText ({}, 100000), false);
}

void BM_AttributesTaken (benchmark::State& state)
{
    const auto perElement = xmlshape::maxNames - 2;
    const auto value = repeated ("x", (maxUntrustedXmlBytes - 64 * 1024) / xmlshape::maxAttributes);
    juce::MemoryOutputStream text;
    text << "<r>";

    for (int i = 0; i < xmlshape::maxAttributes; i += perElement)
    {
        text << "<e";

        for (int k = 0; k < perElement && i + k < xmlshape::maxAttributes; ++k)
            text << " " << hostilexml::shortName (k) << "=\"" << value << "\"";

        text << "/>";
    }

    text << "</r>";
    read (state, text.toString(), true);
}

// Entries of a properties file, as many as taken, with values that fill the text.
void BM_EntriesTaken (benchmark::State& state)
{
    read (state, filled (xmlshape::maxElements - 1, "<VALUE name=\"x\" val=\"", "x", "\"/>"), true);
}

// References: one value holding a reference at every other character to the
// size limit, one value as long as fits holding as many as taken, and text,
// whose references are not limited, made of references alone.
void BM_ReferencesRefused (benchmark::State& state)
{
    read (state, hostilexml::manyReferencesText ({}, maxUntrustedXmlBytes / 6 - 100), false);
}

void BM_ReferencesTaken (benchmark::State& state)
{
    // The value read before each reference is copied at it: as much as taken.
    const auto references = xmlshape::maxEscapesPerValue;
    const auto before = repeated ("x", xmlshape::maxBytesCopiedForReferences / references - 5 * references);
    const auto value = before + repeated ("&#38;", references);
    read (state, "<r v=\"" + value + repeated ("x", maxUntrustedXmlBytes - 32 - value.length()) + "\"/>", true);
}

void BM_TextReferencesTaken (benchmark::State& state)
{
    read (state, filled (1, "<t>" + repeated ("&#38;", xmlshape::maxReferencesInText), "x", "</t>"), true);
}

// Character data: empty CDATA sections, and text and CDATA pairs, to the size
// limit, and as many text elements as taken, CDATA sections that share the
// rest of the text, each followed by text.
void BM_CharacterDataRefused (benchmark::State& state, const char* piece)
{
    read (state, hostilexml::filledText ({}, piece, maxUntrustedXmlBytes), false);
}

void BM_CharacterDataTaken (benchmark::State& state)
{
    read (state, filled (xmlshape::maxTextElements / 2, "<![CDATA[", "x", "]]>x"), true);
}

// The heaviest state a session may hold: rows to the element limit, most of
// them repeated or under IDs the plug-in does not know, with values that fill
// the text. Its restore against its parse alone.
juce::MemoryBlock heaviestState()
{
    TolmStripProcessor processor;
    const auto ownRows = processor.apvts.copyState().getNumChildren();
    const auto row = juce::String ("<PARAM id=\"lineGain\" value=\"");
    const auto text = filled ("<PARAMS>" + repeated (row + "-6\"/>", ownRows), xmlshape::maxElements - 1 - ownRows, row, "1", "\"/>", "</PARAMS>");
    return stateBlobAround (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void BM_HeaviestStateParse (benchmark::State& state)
{
    const auto blob = heaviestState();
    const auto* text = static_cast<const char*> (blob.getData()) + 8;
    read (state, juce::String::fromUTF8 (text, (int) blob.getSize() - 9), true);
}

void BM_HeaviestStateRestore (benchmark::State& state)
{
    const auto blob = heaviestState();
    TolmStripProcessor processor;

    for (auto _ : state)
        processor.setStateInformation (blob.getData(), (int) blob.getSize());

    countPeakMemory (state, [&]
                     { processor.setStateInformation (blob.getData(), (int) blob.getSize()); });

    if (processor.apvts.getRawParameterValue (ParameterIds::lineGain)->load() != -6.0f)
        state.SkipWithError ("the state was not restored");

    state.counters["KiB"] = (double) blob.getSize() / 1024.0;
}

// Every file of the hostile-file table as a session's state.
void BM_HostileFileRestore (benchmark::State& state, const UserFileCase& c)
{
    const auto text = c.content();
    const auto blob = stateBlobAround (text.getData(), text.getSize());
    TolmStripProcessor processor;

    for (auto _ : state)
        processor.setStateInformation (blob.getData(), (int) blob.getSize());

    countPeakMemory (state, [&]
                     { processor.setStateInformation (blob.getData(), (int) blob.getSize()); });
    state.counters["KiB"] = (double) blob.getSize() / 1024.0;
}

// The window's reader of its settings and layout files, on a file as large as
// taken that holds entries under keys it does not know.
void BM_PropertiesFileOfUnknownEntries (benchmark::State& state)
{
    const juce::TemporaryFile file (".settings");
    file.getFile().replaceWithText (filled ("<PROPERTIES>", xmlshape::maxElements - 1, "<VALUE name=\"x\" val=\"", "1", "\"/>", "</PROPERTIES>"));

    for (auto _ : state)
        benchmark::DoNotOptimize (norvtolm::readPropertiesFile (file.getFile(), [] (const juce::String& key)
                                                                { return key == "defaultScale"; }));

    state.counters["KiB"] = (double) file.getFile().getSize() / 1024.0;
}
}

BENCHMARK (BM_ValidState)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_NestingRefused)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_NestingTaken)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ElementsRefused)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ElementsTaken)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_AttributesRefused)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_AttributesTaken)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EntriesTaken)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReferencesRefused)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReferencesTaken)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_TextReferencesTaken)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_CharacterDataRefused, CdataSections, "<![CDATA[]]>")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_CharacterDataRefused, TextAndCdataPairs, "x<![CDATA[]]>")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CharacterDataTaken)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_HeaviestStateParse)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_HeaviestStateRestore)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PropertiesFileOfUnknownEntries)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    for (const auto& c : userFileCases)
        if (c.content != nullptr)
            benchmark::RegisterBenchmark ((juce::String ("BM_HostileFileRestore/") + c.what).toRawUTF8(), BM_HostileFileRestore, c)->Unit (benchmark::kMillisecond);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
