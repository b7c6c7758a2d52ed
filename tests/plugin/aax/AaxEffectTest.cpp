/*
 * Drives the effect module through its C factory the way a host would, and holds each call against
 * Reference, an in-process processor given the same settings. Each test makes Instance wrappers
 * from the fixture's factory, sets parameters by normalised value, prepares for a stem and hands
 * NaxAudioBlock structs to process. State blobs leave through state() and return through
 * restore(). Audio is compared bit for bit and meters value for value. A refused or unreadable
 * state, and each hostile file used as the startup default or as a session's state, must either
 * load its known values or change nothing.
 */
#include "tests/plugin/aax/AaxModuleFixture.h"

#include "tests/support/HostileFiles.h"
#include "tests/support/ParameterMoves.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

using namespace aaxtest;

TEST_F (AaxModuleTest, ProcessesBitForBitLikeTheProcessorInProcess)
{
    struct Case
    {
        const char* name;
        int32_t stem;
        bool inPlace;
    };
    const Case cases[] { { "mono, in place", NAX_STEM_MONO, true }, { "stereo, separate buffers", NAX_STEM_STEREO, false } };
    // These sizes add up to 2427 frames and include a one-frame block and an empty one; settings
    // move before the block at index 4, 993 frames in.
    const int blockSizes[] { 512, 480, 1, 0, 333, 512, 77, 512 };
    constexpr size_t moveAfterBlock = 4;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The stem value is used directly as the channel count.
        const auto channels = c.stem;

        Instance effectInstance (*factory);
        for (const auto& [id, value] : nonDefaultSettings)
            ASSERT_EQ (effectInstance.set (id, value), NAX_OK) << id;
        // Settings go in before prepare, and Reference is built from the same list, so both sides
        // start alike.
        ASSERT_EQ (effectInstance.prepare (sampleRate, maxFrames, c.stem), NAX_OK);

        Reference reference (channels, nonDefaultSettings);

        int32_t latency = -1;
        ASSERT_EQ (factory->getLatency (effectInstance.get(), &latency), NAX_OK);
        // The module must report the processor's own latency.
        EXPECT_EQ (latency, reference.processor.getLatencySamples());

        int total = 0;
        for (const auto size : blockSizes)
            total += size;

        const auto input = testSignal (channels, total);
        // In place, output starts as a copy of the input and also serves as the input, as with a
        // host passing one buffer.
        auto output = c.inPlace ? input : std::vector<std::vector<float>> ((size_t) channels, std::vector<float> ((size_t) total));
        auto expected = input;
        // Meters start at -1, which a normalised parameter value can't take, so a meter the module
        // never writes can't match.
        std::vector<float> meters (effect().meters.size(), -1.0f);

        int offset = 0;

        for (size_t b = 0; b < std::size (blockSizes); ++b)
        {
            const auto frames = blockSizes[b];

            if (b == moveAfterBlock)
            {
                for (const auto& [id, value] : movedSettings)
                    ASSERT_EQ (effectInstance.set (id, value), NAX_OK) << id;

                // The same moves reach Reference at the same block boundary, so both sides change
                // settings between identical samples.
                reference.set (movedSettings);
            }

            const auto outputs = pointersTo (output, offset);
            const auto inputs = c.inPlace ? std::vector<const float*> (outputs.begin(), outputs.end()) : pointersTo (input, offset);
            const NaxAudioBlock block { inputs.data(), channels, outputs.data(), channels, frames, meters.data(), (int32_t) meters.size() };
            ASSERT_EQ (factory->process (effectInstance.get(), &block), NAX_OK) << "block " << b;

            // The buffer refers to expected's own samples, so processBlock overwrites this slice
            // of expected with the reference output.
            juce::AudioBuffer<float> buffer (pointersTo (expected, offset).data(), channels, frames);
            juce::MidiBuffer midi;
            reference.processor.processBlock (buffer, midi);

            for (int channel = 0; channel < channels; ++channel)
                ASSERT_TRUE (sameBits (output[(size_t) channel].data() + offset, expected[(size_t) channel].data() + offset, frames))
                    << "block " << b << " channel " << channel;

            EXPECT_EQ (meters, reference.meters (effect().meters)) << "block " << b;
            offset += frames;
        }

        if (! c.inPlace)
        {
            // testSignal is seeded, so regenerating it yields the original input to compare
            // against.
            EXPECT_EQ (input, testSignal (channels, total)) << "the module wrote into the host's input";
        }
    }
}

TEST_F (AaxModuleTest, MovesParametersAsTheHostSetsThem)
{
    struct Case
    {
        const char* id;
        double set, read;
    };
    // gateMode's three choices sit at 0, 0.5 and 1, so 0.4 reads back as 0.5 and 0.9 as 1;
    // masterBypass turns on at 0.5 and above.
    const Case cases[] {
        { ParameterIds::outTrim, 0.25, 0.25 }, // continuous: as set
        { ParameterIds::gateMode, 0.4, 0.5 },  // three choices: snaps to the nearest
        { ParameterIds::gateMode, 0.9, 1.0 },
        { "masterBypass", 0.6, 1.0 },
        { "masterBypass", 0.0, 0.0 },
        { "masterBypass", 0.5, 1.0 }, // on from exactly one half
    };

    Instance effectInstance (*factory);

    for (const auto& c : cases)
    {
        ASSERT_EQ (effectInstance.set (c.id, c.set), NAX_OK) << c.id;
        EXPECT_EQ (effectInstance.get (c.id), c.read) << c.id << " set to " << c.set;
    }
}

TEST_F (AaxModuleTest, SavesAndRestoresTheProcessorsOwnState)
{
    Instance saved (*factory);
    for (const auto& [id, value] : nonDefaultSettings)
        ASSERT_EQ (saved.set (id, value), NAX_OK);
    // Bypass is on in the saved instance but must not appear in its blob.
    ASSERT_EQ (saved.set ("masterBypass", 1.0), NAX_OK);

    const auto state = saved.state();
    ASSERT_FALSE (state.empty());

    // The blob is exactly the processor's: the host keeps its bypass itself.
    Reference reference (2, nonDefaultSettings);
    // Reference never touched a bypass, yet its blob must match byte for byte.
    EXPECT_EQ (state, reference.state());

    Instance restored (*factory);
    ASSERT_EQ (restored.restore (state), NAX_OK);

    for (const auto& parameter : effect().parameters)
        if (parameter.id != "masterBypass")
        {
            EXPECT_EQ (restored.get (parameter.id.c_str()), saved.get (parameter.id.c_str())) << parameter.id;
        }

    // The blob carries no bypass, so the restored instance keeps its default.
    EXPECT_EQ (restored.get ("masterBypass"), 0.0);
    // The restored state serialises back to the same bytes.
    EXPECT_EQ (restored.state(), state);
}

TEST_F (AaxModuleTest, BypassPassesTheInputThroughUntouched)
{
    Instance effectInstance (*factory);
    for (const auto& [id, value] : nonDefaultSettings)
        ASSERT_EQ (effectInstance.set (id, value), NAX_OK);
    ASSERT_EQ (effectInstance.set ("masterBypass", 1.0), NAX_OK);
    ASSERT_EQ (effectInstance.prepare (sampleRate, maxFrames, NAX_STEM_STEREO), NAX_OK);

    const auto input = testSignal (2, maxFrames);
    // Output is prefilled with 7, so a module that leaves it untouched fails the comparison.
    std::vector<std::vector<float>> output (2, std::vector<float> (maxFrames, 7.0f));
    const auto inputs = pointersTo (input, 0);
    const auto outputs = pointersTo (output, 0);
    const NaxAudioBlock block { inputs.data(), 2, outputs.data(), 2, maxFrames, nullptr, 0 };

    // Three rounds check that bypass stays exact block after block, not only on the first.
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_EQ (factory->process (effectInstance.get(), &block), NAX_OK);
        EXPECT_EQ (output, input) << "round " << round;
    }

    // A restored state leaves the host's bypass as it was.
    ASSERT_EQ (effectInstance.restore (effectInstance.state()), NAX_OK);
    // Restoring the instance's own state must not switch bypass off.
    EXPECT_EQ (effectInstance.get ("masterBypass"), 1.0);
}

TEST_F (AaxModuleTest, PreparesAgainForAnotherStemAndSurvivesARefusedOne)
{
    Instance effectInstance (*factory);
    ASSERT_EQ (effectInstance.prepare (sampleRate, maxFrames, NAX_STEM_STEREO), NAX_OK);
    // A mono-in, stereo-out request is refused, and the stereo preparation before it must still
    // hold, as the next process shows.
    EXPECT_EQ (factory->prepare (effectInstance.get(), sampleRate, maxFrames, { NAX_STEM_MONO, NAX_STEM_STEREO }),
               NAX_ERROR_INVALID_ARGUMENT);

    auto audio = testSignal (2, maxFrames);
    const auto pointers = pointersTo (audio, 0);
    const NaxAudioBlock stereo { pointers.data(), 2, pointers.data(), 2, maxFrames, nullptr, 0 };
    // The mono block reads and writes only the first of the two channels.
    const NaxAudioBlock mono { pointers.data(), 1, pointers.data(), 1, maxFrames, nullptr, 0 };
    EXPECT_EQ (factory->process (effectInstance.get(), &stereo), NAX_OK);

    // Re-preparing replaces rate, size and stem, so from here only mono blocks of at most 64
    // frames pass.
    ASSERT_EQ (effectInstance.prepare (44100.0, 64, NAX_STEM_MONO), NAX_OK);
    EXPECT_EQ (factory->process (effectInstance.get(), &stereo), NAX_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ (factory->process (effectInstance.get(), &mono), NAX_ERROR_INVALID_ARGUMENT); // 512 frames > 64

    const NaxAudioBlock shortMono { pointers.data(), 1, pointers.data(), 1, 64, nullptr, 0 };
    EXPECT_EQ (factory->process (effectInstance.get(), &shortMono), NAX_OK);
}

TEST_F (AaxModuleTest, StateItCannotReadLeavesTheStateAsItWas)
{
    Instance effectInstance (*factory);
    for (const auto& [id, value] : nonDefaultSettings)
        ASSERT_EQ (effectInstance.set (id, value), NAX_OK);
    const auto before = effectInstance.state();

    std::vector<char> noise (256);
    juce::Random random (99);
    for (auto& byte : noise)
        byte = (char) random.nextInt (256);

    // The first eight bytes of a good blob, used alone and followed by text that is no XML, give
    // blobs that start like a valid state but can't be read.
    auto header = std::vector<char> (before.begin(), before.begin() + 8);
    auto garbage = header;
    for (const char* text = "<PARAMS <<>> & ;"; *text != 0; ++text)
        garbage.push_back (*text);

    struct Case
    {
        const char* what;
        std::vector<char> blob;
    };
    const Case cases[] {
        { "random bytes", noise },
        { "header alone", header },
        { "header and text that is no XML", garbage },
        { "a blob cut in half", std::vector<char> (before.begin(), before.begin() + (long) before.size() / 2) },
    };

    for (const auto& c : cases)
    {
        const auto result = effectInstance.restore (c.blob);
        // Either code is accepted here; the state check below is what must hold.
        EXPECT_TRUE (result == NAX_OK || result == NAX_ERROR_INVALID_ARGUMENT) << c.what;
        EXPECT_EQ (effectInstance.state(), before) << c.what;
    }
}

// Every file of the hostile-file table as the startup default and as a
// session's state, through the module: the creation of an instance and the
// restore end; a refused file changes nothing, and one that is read sets LINE
// and every other parameter to its default.
TEST_F (AaxModuleTest, EveryHostileStateAndStartupDefaultLoadsItsKnownValuesOrChangesNothing)
{
    Reference clean (2, {});
    const auto defaults = clean.state();
    // A file that is read sets lineGain to lineGainOfUserFile and leaves everything else at its
    // default, so the expected blob is the clean one with that single change.
    setPlainValue (clean.processor.apvts, ParameterIds::lineGain, lineGainOfUserFile);
    const auto fromUserFile = clean.state();

    const auto file = getStartupDefaultFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    for (const auto& c : userFileCases)
    {
        SCOPED_TRACE (c.what);
        // Constructed with the case name and readingLimit, and kept for the whole iteration.
        const Watchdog watchdog (c.what, readingLimit);
        // Removed first, so no case sees a file left by the one before.
        file.deleteRecursively();
        ASSERT_TRUE (put (c, file));
        // A new instance reads the startup default as it is created; its state must be the file's
        // values or, for a refused file, the plain defaults.
        EXPECT_EQ (Instance (*factory).state(), c.isRead ? fromUserFile : defaults) << "as the startup default";

        // A case with no content gives no text to wrap as a session state, so only the startup
        // check applies to it.
        if (c.content == nullptr)
            continue;

        Instance session (*factory);
        for (const auto& [id, value] : nonDefaultSettings)
            ASSERT_EQ (session.set (id, value), NAX_OK);

        const auto before = session.state();
        const auto text = c.content();
        // Wraps the file's text in a state blob, as a session would hold it.
        const auto blob = stateBlobAround (text.getData(), text.getSize());
        const auto* bytes = static_cast<const char*> (blob.getData());
        // Restore reports success either way; a refused text shows only as a state left as it was.
        EXPECT_EQ (session.restore ({ bytes, bytes + blob.getSize() }), NAX_OK);
        EXPECT_EQ (session.state(), c.isRead ? fromUserFile : before) << "as a session's state";
    }

    // Removes the directory created for the startup default, so later tests start without it.
    file.getParentDirectory().deleteRecursively();
}
