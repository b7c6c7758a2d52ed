/*
 * Shared setup for the AAX module tests. A gtest fixture loads the built module, checks its SDK
 * version, starts it, registers it and fetches the factory of its one effect, then shuts it down,
 * unloads it and checks that it left the process. Alongside the fixture are lists of parameter
 * settings and a Reference that runs the processor in-process, so tests can compare a module
 * instance's output, state and meters against it. A seeded test signal and helpers that compare
 * buffers bit for bit or build per-channel pointer arrays for audio blocks complete the set.
 * Derived tests get a started module and its factory, and create their own instances from it.
 */
#pragma once

#include "tests/plugin/aax/AaxTestHost.h"

#include "processor/ParameterIds.h"
#include "processor/TolmStripProcessor.h"
#include "tests/support/BusLayouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// What the AAX module's tests share: the host session of each test, settings,
// the processor in-process as a reference, and the test signal.
namespace aaxtest
{
using aaxhost::Instance;

// The same rate and block size prepare both module instances and the Reference, so their outputs
// can be compared; maxFrames also sizes the test buffers.
inline constexpr double sampleRate = 48000.0;
inline constexpr int maxFrames = 512;
inline constexpr auto effectId = "com.norvaudio.sarnelchannel";

// SetUp, TearDown and the session test all load or check this one path, so the in-process checks
// always refer to the library that was loaded.
inline std::string libraryPath()
{
    return aaxhost::libraryInBundle (aaxhost::bundle());
}

// A host session: the module loaded, started and registered; shut down and
// unloaded afterwards.
class AaxModuleTest : public ::testing::Test
{
protected:
    // Runs the host's startup sequence in order: version check, startup, registration, then
    // factory lookup. Each ASSERT returns from SetUp at once, so a failing step leaves factory
    // null and gtest skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE (module.isLoaded()) << "could not load " << libraryPath() << ": " << module.failure();
        ASSERT_TRUE (module.hasEntryPoints());

        uint64_t version = 0;
        ASSERT_EQ (entry().getSdkVersion (&version), NAX_OK);
        ASSERT_EQ (version, NAX_INTERFACE_VERSION);
        ASSERT_EQ (entry().startup(), NAX_OK);

        const auto registry = registration.registry();
        ASSERT_EQ (entry().registerPlugin (&registry), NAX_OK);
        ASSERT_EQ (entry().registerComponent (&registry), NAX_OK);
        // Exactly one effect must be registered, because effect() returns the front of this list.
        ASSERT_EQ (registration.effects.size(), 1u);
        ASSERT_EQ (entry().getClassFactory (effectId, &factory), NAX_OK);
        ASSERT_NE (factory, nullptr);
    }

    void TearDown() override
    {
        // Shutdown is sent only to a module that loaded; unload and the in-process check run
        // either way.
        if (module.isLoaded())
        {
            EXPECT_EQ (entry().shutdown(), NAX_OK);
        }

        module.unload();
        // Unloading must drop the library from the process entirely, not just release this handle.
        EXPECT_FALSE (aaxhost::isInProcess (libraryPath()));
    }

    const aaxhost::Module::EntryPoints& entry() const { return module.entry; }
    const aaxhost::Effect& effect() const { return registration.effects.front(); }

    // Constructed from libraryPath() with the fixture, before SetUp runs, so SetUp only checks the
    // result of the load.
    aaxhost::Module module { libraryPath() };
    aaxhost::Registration registration;
    // Filled by getClassFactory in SetUp and stays null if that step fails.
    const NaxEffectFactory* factory = nullptr;
};

// Settings away from the defaults, touching every section of the strip.
inline const std::vector<std::pair<const char*, double>> nonDefaultSettings {
    { ParameterIds::inLine, 1.0 },
    { ParameterIds::lineGain, 0.7 },
    { ParameterIds::phase, 1.0 },
    { ParameterIds::hpfOn, 1.0 },
    { ParameterIds::hpfHz, 0.4 },
    { ParameterIds::lpfOn, 1.0 },
    { ParameterIds::lpfHz, 0.3 },
    { ParameterIds::gateMode, 0.5 },
    { ParameterIds::gateThr, 0.3 },
    { ParameterIds::compOn, 1.0 },
    { ParameterIds::compThr, 0.2 },
    { ParameterIds::compRatio, 0.8 },
    { ParameterIds::compAuto, 0.0 },
    { ParameterIds::eqOn, 1.0 },
    { ParameterIds::loGain, 0.8 },
    { ParameterIds::m1Gain, 0.2 },
    { ParameterIds::m2Q, 0.7 },
    { ParameterIds::hiGain, 0.75 },
    { ParameterIds::fader, 0.7 },
    { ParameterIds::outTrim, 0.6 },
    { ParameterIds::linkMode, 1.0 },
};

inline const std::vector<std::pair<const char*, double>> movedSettings { { ParameterIds::fader, 0.5 }, { ParameterIds::compThr, 0.05 }, { ParameterIds::hiShelf, 0.0 } };

inline juce::AudioChannelSet channelSetOf (int channels)
{
    // Any count other than 1 maps to stereo, so 0 or 6 channels would also get a stereo layout.
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

// The processor in-process, prepared and fed as the module feeds its own.
struct Reference
{
    // Order matters: the layout is set and the settings applied before the rate, block size and
    // prepareToPlay, so the processor prepares already configured.
    Reference (int channels, const std::vector<std::pair<const char*, double>>& settings)
    {
        EXPECT_TRUE (processor.setBusesLayout (busesLayout (channelSetOf (channels), channelSetOf (channels))));
        set (settings);
        processor.setRateAndBufferSizeDetails (sampleRate, maxFrames);
        processor.prepareToPlay (sampleRate, maxFrames);
    }

    // Values are normalised 0..1 and take the setValueNotifyingHost path; every id must exist in
    // the processor's parameter tree.
    void set (const std::vector<std::pair<const char*, double>>& settings)
    {
        for (const auto& [id, value] : settings)
            processor.apvts.getParameter (id)->setValueNotifyingHost ((float) value);
    }

    // Reads the processor's normalised value for each meter the module described, in the module's
    // order, so the result lines up index by index with a block's meter array.
    std::vector<float> meters (const std::vector<aaxhost::Meter>& described) const
    {
        std::vector<float> values;

        for (const auto& meter : described)
            values.push_back (processor.apvts.getParameter (meter.id)->getValue());

        return values;
    }

    // Copies the processor's saved state into bytes so it can be compared with state read from a
    // module instance.
    std::vector<char> state()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        const auto* bytes = static_cast<const char*> (block.getData());
        return { bytes, bytes + block.getSize() };
    }

    TolmStripProcessor processor;
};

// A test signal: two tones per channel and a noise burst, loud enough to work the dynamics.
inline std::vector<std::vector<float>> testSignal (int channels, int frames)
{
    // The seed is fixed, so every call yields the same noise and test runs are repeatable.
    juce::Random random (1234);
    std::vector<std::vector<float>> signal ((size_t) channels, std::vector<float> ((size_t) frames));

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
        {
            const auto t = (double) i / sampleRate;
            // The noise is on for 700 of every 2100 frames: frames 0-699 carry noise of up to
            // ±0.3, frames 700-2099 are silent, and the pattern repeats.
            const auto burst = (i / 700) % 3 == 0 ? 0.3f * (random.nextFloat() * 2.0f - 1.0f) : 0.0f;
            // Channel c gets a tone at 110 + 55c Hz (110 Hz on channel 0, 165 Hz on channel 1)
            // plus a 3100 Hz tone on every channel; peaks can reach 0.5 + 0.2 + 0.3 = 1.0.
            signal[(size_t) c][(size_t) i] = (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * (110.0 + 55.0 * c) * t)
                                                      + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 3100.0 * t))
                                             + burst;
        }

    return signal;
}

// Compares raw bytes, so -0.0 and 0.0 count as different and NaNs with equal bits count as equal;
// this is exact identity, not closeness.
inline bool sameBits (const float* a, const float* b, int count)
{
    return std::memcmp (a, b, (size_t) count * sizeof (float)) == 0;
}

// Builds the per-channel pointer arrays that NaxAudioBlock takes, each starting offset frames in.
// The pointers point into channels, which must outlive them and must not be resized.
inline std::vector<const float*> pointersTo (const std::vector<std::vector<float>>& channels, int offset)
{
    std::vector<const float*> pointers;

    for (const auto& channel : channels)
        pointers.push_back (channel.data() + offset);

    return pointers;
}

// The same as above, but with writable pointers for output buffers.
inline std::vector<float*> pointersTo (std::vector<std::vector<float>>& channels, int offset)
{
    std::vector<float*> pointers;

    for (auto& channel : channels)
        pointers.push_back (channel.data() + offset);

    return pointers;
}
} // namespace aaxtest
