// The guarded XML reader on the heaviest texts of each kind that fit in its
// size limit, next to a saved state of ours: the hostile ones it refuses, and
// the largest it takes (ms per read, parse and tree included). The window's
// properties reader on a file of that size holding as many entries as fit.
#include "editor/PropertiesXml.h"
#include "processor/TolmStripProcessor.h"
#include "processor/UntrustedXml.h"
#include "processor/XmlShape.h"
#include "tests/support/HostileXml.h"

#include <benchmark/benchmark.h>

namespace
{
// The root holding as many copies of the piece as fit in the size limit.
juce::String filled (const juce::String& piece)
{
    const juce::String head = "<r>", tail = "</r>";
    const auto copies = (maxUntrustedXmlBytes - head.length() - tail.length()) / (int) piece.getNumBytesAsUTF8();
    return head + juce::String::repeatedString (piece, copies) + tail;
}

juce::String repeated (const juce::String& piece, int times)
{
    return juce::String::repeatedString (piece, times);
}

void read (benchmark::State& state, const juce::String& text, bool isRead)
{
    const auto bytes = text.toStdString();

    for (auto _ : state)
        benchmark::DoNotOptimize (parseUntrustedXml (bytes.data(), (int) bytes.size()));

    if ((parseUntrustedXml (bytes.data(), (int) bytes.size()) != nullptr) != isRead)
        state.SkipWithError (isRead ? "the text was refused" : "the text was read");

    state.counters["KiB"] = (double) bytes.size() / 1024.0;
}

void BM_ValidState (benchmark::State& state)
{
    TolmStripProcessor processor;
    read (state, processor.apvts.copyState().toXmlString(), true);
}

// Nesting: opened and never closed to the limit, and chains as deep as taken.
void BM_NestingRefused (benchmark::State& state)
{
    read (state, "<r>" + repeated ("<n>", maxUntrustedXmlBytes / 3 - 1), false);
}

void BM_NestingTaken (benchmark::State& state)
{
    const auto levels = xmlshape::maxNesting - 1;
    read (state, filled (repeated ("<n>", levels) + repeated ("</n>", levels)), true);
}

// Attributes: distinct names on one element to the limit, and elements with
// as many attributes as taken.
void BM_AttributesRefused (benchmark::State& state)
{
    read (state, hostilexml::manyAttributesText ({}, 100000), false);
}

void BM_AttributesTaken (benchmark::State& state)
{
    juce::String element = "<e";

    for (int i = 0; i < xmlshape::maxNames - 2; ++i)
        element << " " << hostilexml::shortName (i) << "=\"1\"";

    read (state, filled (element + "/>"), true);
}

// Entries of a properties file, each read as an element of the tree.
void BM_EntriesTaken (benchmark::State& state)
{
    read (state, filled ("<VALUE name=\"x\" val=\"1\"/>"), true);
}

// References: one value holding a reference at every other character to the
// limit, and values as long as fit holding as many references as taken.
void BM_ReferencesRefused (benchmark::State& state)
{
    read (state, hostilexml::manyReferencesText ({}, maxUntrustedXmlBytes / 6 - 100), false);
}

void BM_ReferencesTaken (benchmark::State& state)
{
    const auto references = repeated ("&#38;", xmlshape::maxEscapesPerValue);
    const auto valueLength = maxUntrustedXmlBytes - 32 - references.length();
    read (state, "<r v=\"" + repeated ("x", valueLength) + references + "\"/>", true);
}

// The window's reader of its settings and layout files, on a file as large as
// taken that holds entries under keys it does not know.
void BM_PropertiesFileOfUnknownEntries (benchmark::State& state)
{
    const juce::TemporaryFile file (".settings");
    const auto count = (maxUntrustedXmlBytes - 200) / 32;
    file.getFile().replaceWithText (hostilexml::manyEntriesText ({}, count));

    for (auto _ : state)
        benchmark::DoNotOptimize (norvtolm::readPropertiesFile (file.getFile(), [] (const juce::String& key)
                                                                { return key == "defaultScale"; }));

    state.counters["KiB"] = (double) file.getFile().getSize() / 1024.0;
}
}

BENCHMARK (BM_ValidState)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_NestingRefused)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_NestingTaken)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_AttributesRefused)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_AttributesTaken)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EntriesTaken)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReferencesRefused)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReferencesTaken)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PropertiesFileOfUnknownEntries)->Unit (benchmark::kMillisecond);
BENCHMARK_MAIN();
