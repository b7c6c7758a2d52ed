/*
 * Feeds the module's entry points and factory functions a table of bad calls, each paired with the
 * error it must return. Afterwards it checks that none of them left a trace: no factory was handed
 * out, the prepared instance's state and bypass are unchanged, and no output was written. Finally
 * the instance must still process a stereo 256-frame block. All cases share one prepared instance,
 * one unprepared instance and the buffers set up before the table, and they run in table order.
 */
#include "tests/plugin/aax/AaxModuleFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace aaxtest;

TEST_F (AaxModuleTest, RefusesBadCallsAndChangesNothing)
{
    // The settings are applied before prepare and captured in stateBefore, so the final comparison
    // shows that no refused call reset or changed them.
    Instance effectInstance (*factory);
    // Never prepared; used only to show that processing without prepare is refused.
    Instance unprepared (*factory);
    for (const auto& [id, value] : nonDefaultSettings)
        ASSERT_EQ (effectInstance.set (id, value), NAX_OK);
    // Prepared for at most 256 frames, so a 257-frame block exceeds it while the 512-frame buffers
    // still hold that block.
    ASSERT_EQ (effectInstance.prepare (sampleRate, 256, NAX_STEM_STEREO), NAX_OK);
    const auto stateBefore = effectInstance.state();

    auto* const instance = effectInstance.get();
    const auto& f = *factory;
    // Six channels of buffers, so a block claiming up to six channels still points at real memory.
    const auto input = testSignal (6, 512);
    // Filled with 7.0, so any write by a refused call changes the buffers and fails the final
    // comparison.
    std::vector<std::vector<float>> output (6, std::vector<float> (512, 7.0f));
    const auto inputs = pointersTo (input, 0);
    const auto outputs = pointersTo (output, 0);
    // Two channel pointers, the second null, to test a block whose array is present but holds a
    // null channel.
    const float* const inputsWithHole[] { inputs[0], nullptr };
    std::vector<float> meters (6);
    double value = 0.0;
    int32_t samples = 0;
    // No refused factory lookup may write this pointer; it must still be null at the end.
    const NaxEffectFactory* found = nullptr;
    // A registry whose callbacks are all null, to show that registration checks each callback and
    // not just the registry pointer.
    const NaxRegistry noCallbacks { nullptr, nullptr, nullptr };
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // Builds a valid-looking block over the shared buffers with the given channel and frame
    // counts; individual cases then null out or alter single fields.
    const auto block = [&] (int32_t numInputs, int32_t numOutputs, int32_t frames)
    {
        // Every block passes all six meter slots.
        return NaxAudioBlock { inputs.data(), numInputs, outputs.data(), numOutputs, frames, meters.data(), (int32_t) meters.size() };
    };
    // Takes the block by value, so each case alters only its own copy.
    const auto process = [&] (NaxAudioBlock b)
    { return f.process (instance, &b); };

    struct Case
    {
        const char* what;
        std::function<NaxResult()> call;
        NaxResult expected;
    };
    // Each case breaks exactly one thing and keeps the rest valid, so the expected code shows
    // which check refused it. For example, the 257-frame stereo block differs from a valid call
    // only by exceeding the 256 prepared frames.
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

    // The cases run in order on the same instance, so a case that succeeded when it should have
    // failed could change what later cases see.
    for (const auto& c : cases)
        EXPECT_EQ (c.call(), c.expected) << c.what;

    EXPECT_EQ (found, nullptr);
    // Refused set, prepare and restore calls must leave every setting the saved state records
    // unchanged.
    EXPECT_EQ (effectInstance.state(), stateBefore);
    // The out-of-range 1.5 sent to master bypass must be refused outright, not clamped to 1 and
    // applied.
    EXPECT_EQ (effectInstance.get ("masterBypass"), 0.0);
    EXPECT_EQ (output, std::vector<std::vector<float>> (6, std::vector<float> (512, 7.0f))) << "a refused block wrote output";

    // Still prepared as before: stereo, 256 frames.
    EXPECT_EQ (process (block (2, 2, 256)), NAX_OK);
}
