/*
 * Tests the effect's shared library as a host sees it, through the aaxhost helpers. The library is
 * loaded, started and registered, asked for its single effect's factory, and at the end shut down
 * and unloaded. The AaxModuleTest fixture runs that session around each test, while Reference
 * builds the same processor in-process with matching buses, settings, rate and block size. The
 * tests compare the registered description, parameters and meters with the processor's, process
 * audio and compare it bit for bit, and call each entry point with bad arguments. Every refusal
 * must give its own code and change nothing.
 */
#include "tests/plugin/aax/AaxTestHost.h"

#include "processor/ParameterIds.h"
#include "processor/TolmStripProcessor.h"
#include "tests/support/BusLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
using aaxhost::Instance;

// Rate and largest block shared by every Instance and by Reference, so the module and the
// processor are prepared identically.
constexpr double sampleRate = 48000.0;
constexpr int maxFrames = 512;
// The ID the module must register its effect under, and the one getClassFactory is asked for.
constexpr auto effectId = "com.norvaudio.sarnelchannel";

// The shared library inside the built bundle; the fixture loads it and later checks that it has
// left the process.
std::string libraryPath()
{
    return aaxhost::libraryInBundle (aaxhost::bundle());
}

// A host session: the module loaded, started and registered; shut down and
// unloaded afterwards.
class AaxModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion here ends SetUp and gtest skips the test body, but TearDown still
        // runs.
        ASSERT_TRUE (module.isLoaded()) << "could not load " << libraryPath();
        ASSERT_TRUE (module.hasEntryPoints());

        uint64_t version = 0;
        ASSERT_EQ (entry().getSdkVersion (&version), NAX_OK);
        // The module must report exactly the interface version these host headers define.
        ASSERT_EQ (version, NAX_INTERFACE_VERSION);
        // Startup comes before registration, because the module refuses to register before it, as
        // the session test shows.
        ASSERT_EQ (entry().startup(), NAX_OK);

        // Both registration calls write into the same Registration through its registry callbacks,
        // and exactly one effect must result.
        const auto registry = registration.registry();
        ASSERT_EQ (entry().registerPlugin (&registry), NAX_OK);
        ASSERT_EQ (entry().registerComponent (&registry), NAX_OK);
        ASSERT_EQ (registration.effects.size(), 1u);
        // Setup fails if the factory isn't found, so no test runs with a null factory.
        ASSERT_EQ (entry().getClassFactory (effectId, &factory), NAX_OK);
        ASSERT_NE (factory, nullptr);
    }

    void TearDown() override
    {
        // Shutdown is attempted only if the module loaded; unload runs either way.
        if (module.isLoaded())
            EXPECT_EQ (entry().shutdown(), NAX_OK);

        module.unload();
        // The library must be gone from the process after unload; an Instance left alive in a test
        // would be noticed here.
        EXPECT_FALSE (aaxhost::isInProcess (libraryPath()));
    }

    const aaxhost::Module::EntryPoints& entry() const { return module.entry; }
    const aaxhost::Effect& effect() const { return registration.effects.front(); }

    // Constructed from libraryPath before SetUp runs, so SetUp only has to check that it loaded.
    aaxhost::Module module { libraryPath() };
    aaxhost::Registration registration;
    // Filled by getClassFactory in SetUp.
    const NaxEffectFactory* factory = nullptr;
};

// Settings away from the defaults, touching every section of the strip.
const std::vector<std::pair<const char*, double>> nonDefaultSettings {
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

// Moved in the middle of the processing test, in normalised units: fader, compressor threshold and
// high shelf.
const std::vector<std::pair<const char*, double>> movedSettings { { ParameterIds::fader, 0.5 }, { ParameterIds::compThr, 0.05 }, { ParameterIds::hiShelf, 0.0 } };

// Any count other than 1 maps to stereo.
juce::AudioChannelSet channelSetOf (int channels)
{
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

// The processor in-process, prepared and fed as the module feeds its own.
struct Reference
{
    // Layout first, then settings, then rate and size, then prepareToPlay, so the processor is
    // prepared with its final layout and settings.
    Reference (int channels, const std::vector<std::pair<const char*, double>>& settings)
    {
        // A refused layout is a non-fatal failure, so the test goes on and reports the mismatch as
        // it arises.
        EXPECT_TRUE (processor.setBusesLayout (busesLayout (channelSetOf (channels), channelSetOf (channels))));
        set (settings);
        processor.setRateAndBufferSizeDetails (sampleRate, maxFrames);
        processor.prepareToPlay (sampleRate, maxFrames);
    }

    // Values are normalised 0 to 1 and go through setValueNotifyingHost; every ID must exist in
    // the processor's parameter tree.
    void set (const std::vector<std::pair<const char*, double>>& settings)
    {
        for (const auto& [id, value] : settings)
            processor.apvts.getParameter (id)->setValueNotifyingHost ((float) value);
    }

    // Reads meters in the order the module describes them, so the result lines up element by
    // element with the array the module fills in process.
    std::vector<float> meters (const std::vector<aaxhost::Meter>& described) const
    {
        std::vector<float> values;

        for (const auto& meter : described)
            values.push_back (processor.apvts.getParameter (meter.id)->getValue());

        return values;
    }

    // Copies the processor's state blob into a byte vector, the same form Instance::state()
    // returns.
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
std::vector<std::vector<float>> testSignal (int channels, int frames)
{
    // A fixed seed makes every call return the same samples, which lets tests regenerate the input
    // for comparison.
    juce::Random random (1234);
    std::vector<std::vector<float>> signal ((size_t) channels, std::vector<float> ((size_t) frames));

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
        {
            const auto t = (double) i / sampleRate;
            // Noise plays in every third 700-sample window (samples 0 to 699, 2100 to 2799, and so
            // on), giving the gate and compressor loud and quiet stretches.
            const auto burst = (i / 700) % 3 == 0 ? 0.3f * (random.nextFloat() * 2.0f - 1.0f) : 0.0f;
            // Channel c carries a tone at 110 + 55c Hz (110 Hz, then 165 Hz) at 0.5 plus 3.1 kHz
            // at 0.2, so with the burst the peak stays within 0.5 + 0.2 + 0.3 = 1.0.
            signal[(size_t) c][(size_t) i] = (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * (110.0 + 55.0 * c) * t)
                                                      + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 3100.0 * t))
                                             + burst;
        }

    return signal;
}

// Compares raw bytes, so -0 against 0 or a one-bit rounding difference fails where == would pass;
// a count of 0 always matches.
bool sameBits (const float* a, const float* b, int count)
{
    return std::memcmp (a, b, (size_t) count * sizeof (float)) == 0;
}

// Const overload for inputs; each pointer starts offset frames into its channel, so a block can
// address a slice of a longer signal.
std::vector<const float*> pointersTo (const std::vector<std::vector<float>>& channels, int offset)
{
    std::vector<const float*> pointers;

    for (const auto& channel : channels)
        pointers.push_back (channel.data() + offset);

    return pointers;
}

// Writable overload, used for outputs and for the reference buffer.
std::vector<float*> pointersTo (std::vector<std::vector<float>>& channels, int offset)
{
    std::vector<float*> pointers;

    for (auto& channel : channels)
        pointers.push_back (channel.data() + offset);

    return pointers;
}
} // namespace

//==============================================================================
TEST (AaxModuleSessionTest, HostLoadsStartsRegistersRunsShutsDownAndUnloads)
{
    const auto library = libraryPath();
    // The library must not be in the process yet, or the final unload check would prove nothing.
    ASSERT_FALSE (aaxhost::isInProcess (library));

    aaxhost::Module module (library);
    ASSERT_TRUE (module.isLoaded()) << "could not load " << library;
    ASSERT_TRUE (module.hasEntryPoints());
    // Only the entry points may be visible, so this C++ symbol must not be exported.
    EXPECT_FALSE (module.exports ("_Z18createPluginFilterv")) << "the module exports more than its entry points";

    const auto& entry = module.entry;
    uint64_t version = 0;
    ASSERT_EQ (entry.getSdkVersion (&version), NAX_OK);
    EXPECT_EQ (version, NAX_INTERFACE_VERSION);

    aaxhost::Registration registration;
    const auto registry = registration.registry();
    const NaxEffectFactory* factory = nullptr;
    NaxInstance* instance = nullptr;

    // Nothing that needs JUCE runs before ACFStartup.
    EXPECT_EQ (entry.registerPlugin (&registry), NAX_ERROR_NOT_STARTED);
    // The factory can be fetched before startup, but creating an instance through it is refused
    // and leaves instance null.
    ASSERT_EQ (entry.getClassFactory (effectId, &factory), NAX_OK);
    EXPECT_EQ (factory->create (&instance), NAX_ERROR_NOT_STARTED);
    EXPECT_EQ (instance, nullptr);
    // Shutdown without startup is refused as well.
    EXPECT_EQ (entry.shutdown(), NAX_ERROR_NOT_STARTED);

    ASSERT_EQ (entry.startup(), NAX_OK);
    ASSERT_EQ (entry.registerPlugin (&registry), NAX_OK);
    ASSERT_EQ (entry.registerComponent (&registry), NAX_OK);
    ASSERT_EQ (registration.effects.size(), 1u);
    // registerComponent lists exactly the one effect that registerPlugin registered.
    EXPECT_EQ (registration.components, std::vector<std::string> { registration.effects[0].effectId });

    {
        // Scoped so the instance is destroyed before the unload checks below.
        Instance effect (*factory);
        ASSERT_NE (effect.get(), nullptr);
        ASSERT_EQ (effect.prepare (sampleRate, maxFrames, NAX_STEM_STEREO), NAX_OK);

        auto audio = testSignal (2, maxFrames);
        const auto channels = pointersTo (audio, 0);
        // The same pointers serve as input and output, so this block is processed in place.
        const NaxAudioBlock block { channels.data(), 2, channels.data(), 2, maxFrames, nullptr, 0 };
        EXPECT_EQ (factory->process (effect.get(), &block), NAX_OK);

        // The module stays up while an instance lives.
        EXPECT_EQ (entry.canUnloadNow(), NAX_ERROR_BUSY);
        // With an instance alive, shutdown is refused with BUSY and the module stays started.
        EXPECT_EQ (entry.shutdown(), NAX_ERROR_BUSY);
    }

    EXPECT_EQ (entry.canUnloadNow(), NAX_OK);
    EXPECT_EQ (entry.shutdown(), NAX_OK);
    // A second shutdown finds the module no longer started.
    EXPECT_EQ (entry.shutdown(), NAX_ERROR_NOT_STARTED);

    module.unload();
    // Unloading must really remove the library; anything still holding it open would keep it in
    // the process.
    EXPECT_FALSE (aaxhost::isInProcess (library)) << "the module stayed in the process after dlclose";
}

TEST_F (AaxModuleTest, DescribesTheEffect)
{
    const auto& e = effect();
    EXPECT_EQ (e.manufacturer, "Norv Audio");
    EXPECT_EQ (e.name, "Norv Audio Sarnel Channel");
    EXPECT_EQ (e.effectId, effectId);
    // The version is checked as three separate fields, 1.2.4.
    EXPECT_EQ (e.versionMajor, 1);
    EXPECT_EQ (e.versionMinor, 2);
    EXPECT_EQ (e.versionPatch, 4);
    EXPECT_EQ (e.category, (uint32_t) NAX_CATEGORY_DYNAMICS);
    EXPECT_EQ (e.manufacturerId, NAX_FOURCC ('Q', 'z', 'm', 't'));
    EXPECT_EQ (e.productId, NAX_FOURCC ('K', 'x', 'l', 'o'));

    // Two stems, mono then stereo, each with matching input and output; no mixed variant is
    // offered.
    ASSERT_EQ (e.stems.size(), 2u);
    EXPECT_EQ (e.stems[0].input, NAX_STEM_MONO);
    EXPECT_EQ (e.stems[0].output, NAX_STEM_MONO);
    EXPECT_EQ (e.stems[1].input, NAX_STEM_STEREO);
    EXPECT_EQ (e.stems[1].output, NAX_STEM_STEREO);
}

TEST_F (AaxModuleTest, DescribesTheControlParametersAndMasterBypass)
{
    const TolmStripProcessor reference;
    const auto& declared = reference.getParameters();
    const auto& described = effect().parameters;
    // 48 host parameters: the processor's first 47 in their declared order, then the host's master
    // bypass last.
    ASSERT_EQ (described.size(), 48u);

    Instance fresh (*factory);

    // Matched index by index, so the module's order must follow getParameters().
    for (size_t i = 0; i < 47; ++i)
    {
        const auto* expected = dynamic_cast<const juce::RangedAudioParameter*> (declared[(int) i]);
        ASSERT_NE (expected, nullptr);
        const auto& actual = described[i];
        SCOPED_TRACE (actual.id);

        EXPECT_EQ (actual.id, expected->paramID.toStdString());
        // getName(1024) asks for the full name, with room enough to avoid truncation.
        EXPECT_EQ (actual.name, expected->getName (1024).toStdString());
        EXPECT_EQ (actual.minimum, expected->getNormalisableRange().start);
        EXPECT_EQ (actual.maximum, expected->getNormalisableRange().end);
        EXPECT_EQ (actual.defaultNormalised, expected->getDefaultValue());
        // Continuous parameters report 0 steps; discrete ones report JUCE's step count, for
        // example 2 for phase and 3 for gateMode.
        EXPECT_EQ (actual.steps, expected->isDiscrete() ? expected->getNumSteps() : 0);
        // A fresh instance must start each parameter at its declared default.
        EXPECT_EQ (fresh.get (actual.id.c_str()), actual.defaultNormalised);
    }

    struct Case
    {
        const char* id;
        double minimum, maximum, defaultNormalised;
        int32_t steps;
    };
    // Spot checks in plain units: inGain spans 20 to 70 and defaults to its bottom (0), while
    // compThr defaults to its top (1).
    const Case cases[] {
        { ParameterIds::inGain, 20.0, 70.0, 0.0, 0 },
        { ParameterIds::phase, 0.0, 1.0, 0.0, 2 },
        { ParameterIds::gateMode, 0.0, 2.0, 0.0, 3 },
        { ParameterIds::compThr, -10.0, 20.0, 1.0, 0 },
        { ParameterIds::fader, -60.0, 10.0, 0.78f, 0 },
        { ParameterIds::linkMode, 0.0, 1.0, 0.0, 2 },
    };

    for (const auto& c : cases)
    {
        const auto found = std::find_if (described.begin(), described.end(), [&] (const auto& p)
                                         { return p.id == c.id; });
        ASSERT_NE (found, described.end()) << c.id;
        EXPECT_EQ (found->minimum, c.minimum) << c.id;
        EXPECT_EQ (found->maximum, c.maximum) << c.id;
        // The tolerance absorbs the rounding between float and double for values like 0.78f.
        EXPECT_NEAR (found->defaultNormalised, c.defaultNormalised, 1e-6) << c.id;
        EXPECT_EQ (found->steps, c.steps) << c.id;
    }

    // Bypass is two-state, 0 to 1, and off by default.
    const auto& bypass = described.back();
    EXPECT_EQ (bypass.id, "masterBypass");
    EXPECT_EQ (bypass.name, "Master Bypass");
    EXPECT_EQ (bypass.minimum, 0.0);
    EXPECT_EQ (bypass.maximum, 1.0);
    EXPECT_EQ (bypass.defaultNormalised, 0.0);
    EXPECT_EQ (bypass.steps, 2);
    EXPECT_EQ (fresh.get ("masterBypass"), 0.0);
}

TEST_F (AaxModuleTest, DescribesOneHostMeterPerMeterParameter)
{
    struct Case
    {
        const char* id;
        const char* name;
        int32_t kind;
    };
    // The module's meter list must match this table entry by entry; input and output each have two
    // meters of the same kind.
    const Case expected[] {
        { ParameterIds::grComp, "Comp Gain Reduction", NAX_METER_COMPRESSOR_GAIN_REDUCTION },
        { ParameterIds::grGate, "Gate Gain Reduction", NAX_METER_GATE_GAIN_REDUCTION },
        { ParameterIds::mInPeak, "Input Peak", NAX_METER_INPUT },
        { ParameterIds::mInRms, "Input RMS", NAX_METER_INPUT },
        { ParameterIds::mOutPeak, "Output Peak", NAX_METER_OUTPUT },
        { ParameterIds::mOutRms, "Output RMS", NAX_METER_OUTPUT },
    };

    const auto& meters = effect().meters;
    // The count is asserted first, so the indexed loop can't run past expected.
    ASSERT_EQ (meters.size(), std::size (expected));

    for (size_t i = 0; i < meters.size(); ++i)
    {
        EXPECT_EQ (meters[i].id, expected[i].id);
        EXPECT_EQ (meters[i].name, expected[i].name);
        EXPECT_EQ (meters[i].kind, expected[i].kind) << expected[i].id;
    }

    // Meters are read-only: no host parameter shares their IDs.
    for (const auto& parameter : effect().parameters)
        for (const auto& meter : meters)
            EXPECT_NE (parameter.id, meter.id);
}

TEST_F (AaxModuleTest, ProcessesBitForBitLikeTheProcessorInProcess)
{
    struct Case
    {
        const char* name;
        int32_t stem;
        bool inPlace;
    };
    const Case cases[] { { "mono, in place", NAX_STEM_MONO, true }, { "stereo, separate buffers", NAX_STEM_STEREO, false } };
    // Sizes sum to 2427 frames, with a one-frame block and an empty one; settings move before the
    // block at index 4, 993 frames in.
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
        // Set before prepare, matching Reference, which applies its settings before prepareToPlay.
        ASSERT_EQ (effectInstance.prepare (sampleRate, maxFrames, c.stem), NAX_OK);

        Reference reference (channels, nonDefaultSettings);

        int32_t latency = -1;
        ASSERT_EQ (factory->getLatency (effectInstance.get(), &latency), NAX_OK);
        // The host-visible latency must be the processor's own.
        EXPECT_EQ (latency, reference.processor.getLatencySamples());

        int total = 0;
        for (const auto size : blockSizes)
            total += size;

        const auto input = testSignal (channels, total);
        // In place, output is a copy of the input and also the input; otherwise it is a separate
        // buffer of zeros.
        auto output = c.inPlace ? input : std::vector<std::vector<float>> ((size_t) channels, std::vector<float> ((size_t) total));
        auto expected = input;
        // Seeded with -1, outside the 0 to 1 range of normalised values, so an unwritten meter
        // shows up.
        std::vector<float> meters (effect().meters.size(), -1.0f);

        int offset = 0;

        for (size_t b = 0; b < std::size (blockSizes); ++b)
        {
            const auto frames = blockSizes[b];

            if (b == moveAfterBlock)
            {
                for (const auto& [id, value] : movedSettings)
                    ASSERT_EQ (effectInstance.set (id, value), NAX_OK) << id;

                // Reference gets the same moves at the same block boundary.
                reference.set (movedSettings);
            }

            const auto outputs = pointersTo (output, offset);
            // In place, the input pointers are the output pointers, converted to const.
            const auto inputs = c.inPlace ? std::vector<const float*> (outputs.begin(), outputs.end()) : pointersTo (input, offset);
            const NaxAudioBlock block { inputs.data(), channels, outputs.data(), channels, frames, meters.data(), (int32_t) meters.size() };
            ASSERT_EQ (factory->process (effectInstance.get(), &block), NAX_OK) << "block " << b;

            // Refers to expected's samples, so processBlock overwrites this slice of expected with
            // the reference result.
            juce::AudioBuffer<float> buffer (pointersTo (expected, offset).data(), channels, frames);
            juce::MidiBuffer midi;
            reference.processor.processBlock (buffer, midi);

            // A byte comparison, so any rounding or ordering difference between the two paths
            // fails.
            for (int channel = 0; channel < channels; ++channel)
                ASSERT_TRUE (sameBits (output[(size_t) channel].data() + offset, expected[(size_t) channel].data() + offset, frames))
                    << "block " << b << " channel " << channel;

            // Meters must equal the reference parameters after every block, including the empty
            // one.
            EXPECT_EQ (meters, reference.meters (effect().meters)) << "block " << b;
            offset += frames;
        }

        // With separate buffers the module must leave the input untouched, checked against a
        // regenerated copy.
        if (! c.inPlace)
            EXPECT_EQ (input, testSignal (channels, total)) << "the module wrote into the host's input";
    }
}

TEST_F (AaxModuleTest, MovesParametersAsTheHostSetsThem)
{
    struct Case
    {
        const char* id;
        double set, read;
    };
    // Discrete values snap to the nearest step: gateMode's steps are 0, 0.5 and 1; bypass reads 1
    // for 0.6 and 0 for 0.
    const Case cases[] {
        { ParameterIds::outTrim, 0.25, 0.25 }, // continuous: as set
        { ParameterIds::gateMode, 0.4, 0.5 },  // three choices: snaps to the nearest
        { ParameterIds::gateMode, 0.9, 1.0 },
        { "masterBypass", 0.6, 1.0 },
        { "masterBypass", 0.0, 0.0 },
    };

    Instance effectInstance (*factory);

    for (const auto& c : cases)
    {
        ASSERT_EQ (effectInstance.set (c.id, c.set), NAX_OK) << c.id;
        // Compared exactly, so snapping must land on the step value itself.
        EXPECT_EQ (effectInstance.get (c.id), c.read) << c.id << " set to " << c.set;
    }
}

TEST_F (AaxModuleTest, SavesAndRestoresTheProcessorsOwnState)
{
    Instance saved (*factory);
    for (const auto& [id, value] : nonDefaultSettings)
        ASSERT_EQ (saved.set (id, value), NAX_OK);
    // Bypass is on before saving, to show that the blob does not carry it.
    ASSERT_EQ (saved.set ("masterBypass", 1.0), NAX_OK);

    const auto state = saved.state();
    ASSERT_FALSE (state.empty());

    // The blob is exactly the processor's: the host keeps its bypass itself.
    Reference reference (2, nonDefaultSettings);
    // Byte for byte equal to a processor with the same settings, which has no bypass of its own.
    EXPECT_EQ (state, reference.state());

    Instance restored (*factory);
    ASSERT_EQ (restored.restore (state), NAX_OK);

    for (const auto& parameter : effect().parameters)
        if (parameter.id != "masterBypass")
            EXPECT_EQ (restored.get (parameter.id.c_str()), saved.get (parameter.id.c_str())) << parameter.id;

    // The restored instance keeps its default bypass.
    EXPECT_EQ (restored.get ("masterBypass"), 0.0);
    // A restored state serialises back to the same bytes.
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
    // Prefilled with 7, which the input (peaking at 1) never reaches, so untouched output can't
    // equal it.
    std::vector<std::vector<float>> output (2, std::vector<float> (maxFrames, 7.0f));
    const auto inputs = pointersTo (input, 0);
    const auto outputs = pointersTo (output, 0);
    const NaxAudioBlock block { inputs.data(), 2, outputs.data(), 2, maxFrames, nullptr, 0 };

    // Three rounds show the pass-through stays exact, not only on the first block.
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_EQ (factory->process (effectInstance.get(), &block), NAX_OK);
        EXPECT_EQ (output, input) << "round " << round;
    }

    // A restored state leaves the host's bypass as it was.
    ASSERT_EQ (effectInstance.restore (effectInstance.state()), NAX_OK);
    // Restoring the instance's own state leaves bypass on.
    EXPECT_EQ (effectInstance.get ("masterBypass"), 1.0);
}

TEST_F (AaxModuleTest, PreparesAgainForAnotherStemAndSurvivesARefusedOne)
{
    Instance effectInstance (*factory);
    ASSERT_EQ (effectInstance.prepare (sampleRate, maxFrames, NAX_STEM_STEREO), NAX_OK);
    // A mono-in, stereo-out request is refused, and the stereo preparation stays, as the next
    // process shows.
    EXPECT_EQ (factory->prepare (effectInstance.get(), sampleRate, maxFrames, { NAX_STEM_MONO, NAX_STEM_STEREO }),
               NAX_ERROR_INVALID_ARGUMENT);

    auto audio = testSignal (2, maxFrames);
    const auto pointers = pointersTo (audio, 0);
    const NaxAudioBlock stereo { pointers.data(), 2, pointers.data(), 2, maxFrames, nullptr, 0 };
    // Uses only the first of the two channels.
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

TEST_F (AaxModuleTest, RefusesBadCallsAndChangesNothing)
{
    Instance effectInstance (*factory);
    // Never prepared; it serves the NOT_PREPARED case.
    Instance unprepared (*factory);
    for (const auto& [id, value] : nonDefaultSettings)
        ASSERT_EQ (effectInstance.set (id, value), NAX_OK);
    // Prepared for 256 frames, so 257 is one past the limit.
    ASSERT_EQ (effectInstance.prepare (sampleRate, 256, NAX_STEM_STEREO), NAX_OK);
    const auto stateBefore = effectInstance.state();

    auto* const instance = effectInstance.get();
    const auto& f = *factory;
    // Six channels of 512 frames, so the six-channel and 257-frame blocks still point at real
    // memory.
    const auto input = testSignal (6, 512);
    // Prefilled with 7, so any write by a refused block shows in the final check.
    std::vector<std::vector<float>> output (6, std::vector<float> (512, 7.0f));
    const auto inputs = pointersTo (input, 0);
    const auto outputs = pointersTo (output, 0);
    // Two channels with the second one null, for the null-channel case.
    const float* const inputsWithHole[] { inputs[0], nullptr };
    // Six meter slots, as many as the module describes.
    std::vector<float> meters (6);
    double value = 0.0;
    int32_t samples = 0;
    const NaxEffectFactory* found = nullptr;
    // A registry whose callbacks are all null.
    const NaxRegistry noCallbacks { nullptr, nullptr, nullptr };
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // Builds a block over the shared buffers with the given channel and frame counts; each case
    // then breaks one field of it.
    const auto block = [&] (int32_t numInputs, int32_t numOutputs, int32_t frames)
    {
        return NaxAudioBlock { inputs.data(), numInputs, outputs.data(), numOutputs, frames, meters.data(), (int32_t) meters.size() };
    };
    const auto process = [&] (NaxAudioBlock b)
    { return f.process (instance, &b); };

    struct Case
    {
        const char* what;
        std::function<NaxResult()> call;
        NaxResult expected;
    };
    // Each case breaks one argument, and the expected code separates null pointers, unknown IDs,
    // bad values and calls before prepare.
    const Case cases[] {
        { "version into null", [&]
          { return entry().getSdkVersion (nullptr); },
          NAX_ERROR_NULL_POINTER },
        { "register into null", [&]
          { return entry().registerPlugin (nullptr); },
          NAX_ERROR_NULL_POINTER },
        { "register without callbacks", [&]
          { return entry().registerPlugin (&noCallbacks); },
          NAX_ERROR_NULL_POINTER },
        { "components into null", [&]
          { return entry().registerComponent (nullptr); },
          NAX_ERROR_NULL_POINTER },
        { "components without callbacks", [&]
          { return entry().registerComponent (&noCallbacks); },
          NAX_ERROR_NULL_POINTER },
        { "factory of null", [&]
          { return entry().getClassFactory (nullptr, &found); },
          NAX_ERROR_NULL_POINTER },
        { "factory into null", [&]
          { return entry().getClassFactory (effectId, nullptr); },
          NAX_ERROR_NULL_POINTER },
        { "factory of another class", [&]
          { return entry().getClassFactory ("com.norvaudio.other", &found); },
          NAX_ERROR_UNKNOWN_ID },
        { "create into null", [&]
          { return f.create (nullptr); },
          NAX_ERROR_NULL_POINTER },
        { "destroy null", [&]
          { return f.destroy (nullptr); },
          NAX_ERROR_NULL_POINTER },
        { "prepare null", [&]
          { return f.prepare (nullptr, sampleRate, 256, { 2, 2 }); },
          NAX_ERROR_NULL_POINTER },
        { "prepare at rate 0", [&]
          { return f.prepare (instance, 0.0, 256, { 2, 2 }); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "prepare at negative rate", [&]
          { return f.prepare (instance, -48000.0, 256, { 2, 2 }); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "prepare at NaN rate", [&]
          { return f.prepare (instance, nan, 256, { 2, 2 }); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "prepare for no frames", [&]
          { return f.prepare (instance, sampleRate, 0, { 2, 2 }); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "prepare mono to stereo", [&]
          { return f.prepare (instance, sampleRate, 256, { 1, 2 }); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "prepare stereo to mono", [&]
          { return f.prepare (instance, sampleRate, 256, { 2, 1 }); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "prepare six channels", [&]
          { return f.prepare (instance, sampleRate, 256, { 6, 6 }); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "prepare no channels", [&]
          { return f.prepare (instance, sampleRate, 256, { 0, 0 }); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "process null instance", [&]
          { const auto b = block (2, 2, 256); return f.process (nullptr, &b); },
          NAX_ERROR_NULL_POINTER },
        { "process null block", [&]
          { return f.process (instance, nullptr); },
          NAX_ERROR_NULL_POINTER },
        { "process unprepared", [&]
          { const auto b = block (2, 2, 256); return f.process (unprepared.get(), &b); },
          NAX_ERROR_NOT_PREPARED },
        { "process mono into stereo", [&]
          { return process (block (1, 2, 256)); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "process stereo into mono", [&]
          { return process (block (2, 1, 256)); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "process six channels", [&]
          { return process (block (6, 6, 256)); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "process past the prepared size", [&]
          { return process (block (2, 2, 257)); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "process negative frames", [&]
          { return process (block (2, 2, -1)); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "process null inputs", [&]
          { auto b = block (2, 2, 256); b.inputs = nullptr; return process (b); },
          NAX_ERROR_NULL_POINTER },
        { "process a null channel", [&]
          { auto b = block (2, 2, 256); b.inputs = inputsWithHole; return process (b); },
          NAX_ERROR_NULL_POINTER },
        { "process meters into null", [&]
          { auto b = block (2, 2, 256); b.meters = nullptr; return process (b); },
          NAX_ERROR_NULL_POINTER },
        { "process negative meters", [&]
          { auto b = block (2, 2, 256); b.numMeters = -1; return process (b); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "set null ID", [&]
          { return f.setParameter (instance, nullptr, 0.5); },
          NAX_ERROR_NULL_POINTER },
        { "set unknown ID", [&]
          { return f.setParameter (instance, "noSuchParameter", 0.5); },
          NAX_ERROR_UNKNOWN_ID },
        { "set a meter", [&]
          { return f.setParameter (instance, ParameterIds::grComp, 0.5); },
          NAX_ERROR_UNKNOWN_ID },
        { "set NaN", [&]
          { return f.setParameter (instance, ParameterIds::fader, nan); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "set below 0", [&]
          { return f.setParameter (instance, ParameterIds::fader, -0.1); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "set above 1", [&]
          { return f.setParameter (instance, "masterBypass", 1.5); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "set on null", [&]
          { return f.setParameter (nullptr, ParameterIds::fader, 0.5); },
          NAX_ERROR_NULL_POINTER },
        { "get null ID", [&]
          { return f.getParameter (instance, nullptr, &value); },
          NAX_ERROR_NULL_POINTER },
        { "get into null", [&]
          { return f.getParameter (instance, ParameterIds::fader, nullptr); },
          NAX_ERROR_NULL_POINTER },
        { "get unknown ID", [&]
          { return f.getParameter (instance, "noSuchParameter", &value); },
          NAX_ERROR_UNKNOWN_ID },
        { "latency into null", [&]
          { return f.getLatency (instance, nullptr); },
          NAX_ERROR_NULL_POINTER },
        { "latency of null", [&]
          { return f.getLatency (nullptr, &samples); },
          NAX_ERROR_NULL_POINTER },
        { "state to no writer", [&]
          { return f.getState (instance, nullptr, nullptr); },
          NAX_ERROR_NULL_POINTER },
        { "restore from null", [&]
          { return f.setState (instance, nullptr, 16); },
          NAX_ERROR_NULL_POINTER },
        { "restore nothing", [&]
          { return f.setState (instance, stateBefore.data(), 0); },
          NAX_ERROR_INVALID_ARGUMENT },
        { "restore on null", [&]
          { return f.setState (nullptr, stateBefore.data(), stateBefore.size()); },
          NAX_ERROR_NULL_POINTER },
    };

    // Run in table order, so each refusal must leave the instance fit for the calls after it.
    for (const auto& c : cases)
        EXPECT_EQ (c.call(), c.expected) << c.what;

    // The refused getClassFactory calls must not have written to found.
    EXPECT_EQ (found, nullptr);
    // No refused call may have changed the settings, including the failed prepares and parameter
    // sets.
    EXPECT_EQ (effectInstance.state(), stateBefore);
    // The out-of-range bypass value must not have switched bypass on.
    EXPECT_EQ (effectInstance.get ("masterBypass"), 0.0);
    // Every output sample must still be 7, so no refused block wrote anything.
    EXPECT_EQ (output, std::vector<std::vector<float>> (6, std::vector<float> (512, 7.0f))) << "a refused block wrote output";

    // Still prepared as before: stereo, 256 frames.
    EXPECT_EQ (process (block (2, 2, 256)), NAX_OK);
}

TEST_F (AaxModuleTest, StateItCannotReadLeavesTheStateAsItWas)
{
    Instance effectInstance (*factory);
    for (const auto& [id, value] : nonDefaultSettings)
        ASSERT_EQ (effectInstance.set (id, value), NAX_OK);
    const auto before = effectInstance.state();

    // Seeded, so the noise is the same on every run.
    std::vector<char> noise (256);
    juce::Random random (99);
    for (auto& byte : noise)
        byte = (char) random.nextInt (256);

    // The first eight bytes of a valid blob, used alone and followed by text that is no XML.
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
        // Either code is accepted; the state check below is what must hold.
        EXPECT_TRUE (result == NAX_OK || result == NAX_ERROR_INVALID_ARGUMENT) << c.what;
        // Whatever restore returned, the instance still serialises to its state from before.
        EXPECT_EQ (effectInstance.state(), before) << c.what;
    }
}
