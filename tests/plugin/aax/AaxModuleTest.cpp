/*
 * Checks the module's life cycle and what it tells the host. One test drives a whole session by
 * hand, without the fixture: load, the calls refused before startup, startup and registration, one
 * processed block, the busy answers while an instance lives, then shutdown and unload. The
 * remaining tests use the fixture. They compare the registered effect description, its parameters
 * and its meters with the in-process processor and with fixed expected values.
 */
#include "tests/plugin/aax/AaxModuleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace aaxtest;

TEST (AaxModuleSessionTest, HostLoadsStartsRegistersRunsShutsDownAndUnloads)
{
    const auto library = libraryPath();
    // The library must not already be loaded, or the final unload check could not show that the
    // module left the process.
    ASSERT_FALSE (aaxhost::isInProcess (library));

    aaxhost::Module module (library);
    ASSERT_TRUE (module.isLoaded()) << "could not load " << library << ": " << module.failure();
    ASSERT_TRUE (module.hasEntryPoints());
    // Besides its entry points, the library must not make this one other symbol visible.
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
    // Looking up the factory succeeds before startup; only creating from it is refused, and create
    // leaves instance null.
    ASSERT_EQ (entry.getClassFactory (effectId, &factory), NAX_OK);
    EXPECT_EQ (factory->create (&instance), NAX_ERROR_NOT_STARTED);
    EXPECT_EQ (instance, nullptr);
    // Shutting down a module that was never started is refused; a second shutdown after a
    // successful one gets the same answer below.
    EXPECT_EQ (entry.shutdown(), NAX_ERROR_NOT_STARTED);

    ASSERT_EQ (entry.startup(), NAX_OK);
    ASSERT_EQ (entry.registerPlugin (&registry), NAX_OK);
    ASSERT_EQ (entry.registerComponent (&registry), NAX_OK);
    ASSERT_EQ (registration.effects.size(), 1u);
    // Component registration lists exactly the one registered effect id.
    EXPECT_EQ (registration.components, std::vector<std::string> { registration.effects[0].effectId });

    {
        // Scoped so the instance is destroyed before the module is asked to unload or shut down.
        Instance effect (*factory);
        ASSERT_NE (effect.get(), nullptr);
        ASSERT_EQ (effect.prepare (sampleRate, maxFrames, NAX_STEM_STEREO), NAX_OK);

        auto audio = testSignal (2, maxFrames);
        const auto channels = pointersTo (audio, 0);
        // Processes in place, with the same pointer array as inputs and outputs, and with no
        // meters (null pointer, count 0).
        const NaxAudioBlock block { channels.data(), 2, channels.data(), 2, maxFrames, nullptr, 0 };
        EXPECT_EQ (factory->process (effect.get(), &block), NAX_OK);

        // The module stays up while an instance lives.
        EXPECT_EQ (entry.canUnloadNow(), NAX_ERROR_BUSY);
        EXPECT_EQ (entry.shutdown(), NAX_ERROR_BUSY);
    }

    // Once the instance is gone, the module may unload and shut down.
    EXPECT_EQ (entry.canUnloadNow(), NAX_OK);
    EXPECT_EQ (entry.shutdown(), NAX_OK);
    EXPECT_EQ (entry.shutdown(), NAX_ERROR_NOT_STARTED);

    module.unload();
    EXPECT_FALSE (aaxhost::isInProcess (library)) << "the module stayed in the process after it was unloaded";
}

TEST_F (AaxModuleTest, DescribesTheEffect)
{
    const auto& e = effect();
    EXPECT_EQ (e.manufacturer, "Norv Audio");
    EXPECT_EQ (e.name, "Norv Audio Sarnel Channel");
    EXPECT_EQ (e.effectId, effectId);
    EXPECT_EQ (e.versionMajor, 1);
    EXPECT_EQ (e.versionMinor, 2);
    EXPECT_EQ (e.versionPatch, 4);
    EXPECT_EQ (e.category, (uint32_t) NAX_CATEGORY_DYNAMICS);
    // The four-character codes are compared as the packed values NAX_FOURCC builds.
    EXPECT_EQ (e.manufacturerId, NAX_FOURCC ('Q', 'z', 'm', 't'));
    EXPECT_EQ (e.productId, NAX_FOURCC ('K', 'x', 'l', 'o'));

    // Mono and stereo are the only stems described, and each has the same layout in and out.
    ASSERT_EQ (e.stems.size(), 2u);
    EXPECT_EQ (e.stems[0].input, NAX_STEM_MONO);
    EXPECT_EQ (e.stems[0].output, NAX_STEM_MONO);
    EXPECT_EQ (e.stems[1].input, NAX_STEM_STEREO);
    EXPECT_EQ (e.stems[1].output, NAX_STEM_STEREO);
}

TEST_F (AaxModuleTest, DescribesTheControlParametersAndMasterBypass)
{
    // A default-constructed processor serves as the reference for the declared parameters.
    const TolmStripProcessor reference;
    const auto& declared = reference.getParameters();
    const auto& described = effect().parameters;
    // The first 47 entries must match the processor's first 47 parameters in order; the 48th is
    // the bypass the module appends last.
    ASSERT_EQ (described.size(), 48u);

    Instance fresh (*factory);

    for (size_t i = 0; i < 47; ++i)
    {
        const auto* expected = dynamic_cast<const juce::RangedAudioParameter*> (declared[(int) i]);
        ASSERT_NE (expected, nullptr);
        const auto& actual = described[i];
        SCOPED_TRACE (actual.id);

        EXPECT_EQ (actual.id, expected->paramID.toStdString());
        EXPECT_EQ (actual.name, expected->getName (1024).toStdString());
        EXPECT_EQ (actual.minimum, expected->getNormalisableRange().start);
        EXPECT_EQ (actual.maximum, expected->getNormalisableRange().end);
        EXPECT_EQ (actual.defaultNormalised, expected->getDefaultValue());
        EXPECT_EQ (actual.steps, expected->isDiscrete() ? expected->getNumSteps() : 0);
        // A fresh instance must report every parameter at its normalised default.
        EXPECT_EQ (fresh.get (actual.id.c_str()), actual.defaultNormalised);
    }

    struct Case
    {
        const char* id;
        double minimum, maximum, defaultNormalised;
        int32_t steps;
    };
    // Fixed numbers, independent of the processor: ranges are in plain units and defaults are
    // normalised. Steps is 0 for continuous parameters and the number of choices for discrete
    // ones: 2 for switches, 3 for the gate mode.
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
        // Compared with a tolerance because the fader's expected default is a float literal
        // widened to double.
        EXPECT_NEAR (found->defaultNormalised, c.defaultNormalised, 1e-6) << c.id;
        EXPECT_EQ (found->steps, c.steps) << c.id;
    }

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
    // Checked index by index, so the module must describe its meters in exactly this order.
    const Case expected[] {
        { ParameterIds::grComp, "Comp Gain Reduction", NAX_METER_COMPRESSOR_GAIN_REDUCTION },
        { ParameterIds::grGate, "Gate Gain Reduction", NAX_METER_GATE_GAIN_REDUCTION },
        { ParameterIds::mInPeak, "Input Peak", NAX_METER_INPUT },
        { ParameterIds::mInRms, "Input RMS", NAX_METER_INPUT },
        { ParameterIds::mOutPeak, "Output Peak", NAX_METER_OUTPUT },
        { ParameterIds::mOutRms, "Output RMS", NAX_METER_OUTPUT },
    };

    const auto& meters = effect().meters;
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
