/*
 * Makes the crossing runs through this platform's VST3 module in the test host. A golden case
 * index picks a configuration and a rate; rendering feeds the golden programme through a hosted
 * instance block by block, switching its parameters from the first snapshot to the second
 * half-way. A saved session starts from a local processor with every control moved and the window
 * size chosen, and passes through a hosted instance whose window is open when its state is taken.
 * A restored session is reported as each parameter's value in hex bits plus the window's size.
 */
#include "tests/plugin/windows/CrossingRuns.h"

#include "processor/ParameterSnapshotFields.h"
#include "processor/TolmStripProcessor.h"
#include "tests/plugin/vst3/HostWindow.h"
#include "tests/plugin/vst3/Vst3TestHost.h"
#include "tests/plugin/vst3/WindowPlaces.h"
#include "tests/strip/GoldenCases.h"
#include "tests/support/BusLayouts.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ChosenWindowSize.h"
#include "tests/support/ParameterMoves.h"

#include <cstring>

namespace crossing
{
namespace
{
    using Set = juce::AudioChannelSet;
    // Cases are laid out configuration by configuration, rates inside: with 3 rates, index 7 is
    // configuration 2 at the second rate.
    constexpr int numRates = (int) std::size (golden::rates);

    // Sets a hosted instance's parameters to a strip setting: what a strip
    // reads from each parameter, given back to the parameter.
    class SnapshotSetter
    {
    public:
        explicit SnapshotSetter (juce::AudioPluginInstance& hosted) : instance (hosted) {}

        // The "Mic/Line C/O" switch is the only parameter set to the inverse of its field, and the
        // two modes go through choiceValue.
        void apply (const ParameterSnapshot& s)
        {
            for (const auto& f : plainSnapshotFields)
                setPlain (f.parameterId, s.*f.field);

            for (const auto& f : switchSnapshotFields)
                setPlain (f.parameterId, s.*f.field ? 1.0f : 0.0f);

            // The "Mic/Line C/O" switch is on for the microphone.
            setPlain (ParameterIds::inLine, s.line ? 0.0f : 1.0f);
            setPlain (ParameterIds::gateMode, choiceValue (s.gateMode));
            setPlain (ParameterIds::linkMode, choiceValue (s.linkMode));
        }

    private:
        // The id is looked up in the reference processor, whose index picks the hosted parameter
        // and whose range normalises the value, so the hosted list must be in the reference's
        // order.
        void setPlain (const char* id, float plainValue)
        {
            const auto* declared = reference.apvts.getParameter (id);
            instance.getParameters()[declared->getParameterIndex()]->setValueNotifyingHost (declared->convertTo0to1 (plainValue));
        }

        juce::AudioPluginInstance& instance;
        TolmStripProcessor reference; // the parameters' indices and ranges
    };

    // Opens an instance's window as a DAW does, and closes it once the window
    // has taken the session's size (the plug-in sizes it once the host shows
    // it), or after a while; returns the size it had.
    juce::Point<int> openWindowAtSessionSize (juce::AudioPluginInstance& instance)
    {
        const HostWindow window (instance, windowPlaces::windowPosition);
        // Only the width is waited for; the height is read as it stands, also when the wait runs
        // out.
        waitUntil ([&]
                   { return window.getWidth() == juce::roundToInt (sessionScale * windowPlaces::designWidth); });
        return { window.getWidth(), window.getHeight() };
    }
}

int numGoldenCases()
{
    return (int) golden::configurations().size() * numRates;
}

juce::String goldenCaseName (int index)
{
    return juce::String (golden::configurations()[(size_t) (index / numRates)].name) + " at "
           + juce::String (golden::rates[index % numRates]) + " Hz";
}

std::vector<float> renderGoldenCase (int index)
{
    const auto configuration = golden::configurations()[(size_t) (index / numRates)];
    const auto rate = golden::rates[index % numRates];
    std::vector<float> output;

    auto instance = vst3host::createInstance (rate, golden::blockSize);
    // The third bus carries the key only for configurations that use it; a failed load or layout
    // returns the empty output.
    if (instance == nullptr
        || ! instance->setBusesLayout (busesLayout (Set::stereo(), Set::stereo(), configuration.useKey ? Set::mono() : Set::disabled())))
        return output;

    // As the strip's golden test runs its pair: the settings are read at the
    // start of each block, the second ones from half-way on.
    SnapshotSetter settings (*instance);
    instance->prepareToPlay (rate, golden::blockSize);

    const auto length = (std::int64_t) (golden::seconds * rate);
    // Each channel keeps its own noise state, carried on from block to block by the programme
    // calls.
    std::uint32_t leftNoise = 1, rightNoise = 2;
    juce::MidiBuffer midi;
    output.reserve ((size_t) length * 2);

    const ParameterSnapshot* applied = nullptr;

    for (std::int64_t start = 0; start < length; start += golden::blockSize)
    {
        // Settings change only at a block's start, so the second set begins with the first block
        // at or after half the length: with 512-sample blocks and length 48000, at sample 24064.
        const auto* wanted = start < length / 2 ? &configuration.first : &configuration.second;

        // Applying only on a change sets the parameters twice in all, as the strip's golden test
        // does.
        if (wanted != applied)
        {
            settings.apply (*wanted);
            applied = wanted;
        }

        // The last block is cut short to end at the length exactly.
        const auto samples = (int) std::min<std::int64_t> (golden::blockSize, length - start);
        // Two input channels, or three with the key; the buffer is cleared so an unwritten channel
        // holds silence.
        juce::AudioBuffer<float> block (instance->getTotalNumInputChannels(), samples);
        block.clear();

        for (int i = 0; i < samples; ++i)
        {
            block.setSample (0, i, golden::programme (start + i, rate, 220.0, leftNoise));
            block.setSample (1, i, golden::programme (start + i, rate, 330.0, rightNoise));

            if (configuration.useKey)
                block.setSample (2, i, golden::keySignal (start + i, rate));
        }

        // The instance processes in place; only channels 0 and 1 are read back as output.
        instance->processBlock (block, midi);

        for (int i = 0; i < samples; ++i)
        {
            output.push_back (block.getSample (0, i));
            output.push_back (block.getSample (1, i));
        }
    }

    instance->releaseResources();
    return output;
}

juce::MemoryBlock savedSession()
{
    TolmStripProcessor user;
    moveEveryControl (user);
    chooseWindowSize (user, sessionScale);

    juce::MemoryBlock processorState, hostState;
    user.getStateInformation (processorState);

    if (auto instance = vst3host::createInstance())
    {
        // The processor's state is wrapped as the host keeps it before the hosted instance reads
        // it.
        const auto given = vst3host::hostStateWithComponent (processorState);
        instance->setStateInformation (given.getData(), (int) given.getSize());

        // The user has the window open at the chosen size when the DAW saves.
        openWindowAtSessionSize (*instance);
        // Taken after the window has opened, so the session holds the window's size.
        instance->getStateInformation (hostState);
    }

    // Empty when the module did not load.
    return hostState;
}

juce::StringArray restoredSession (const juce::MemoryBlock& hostState)
{
    juce::StringArray shown;
    auto instance = vst3host::createInstance();

    if (instance == nullptr)
        return shown;

    instance->setStateInformation (hostState.getData(), (int) hostState.getSize());

    for (auto* parameter : instance->getParameters())
    {
        const auto value = parameter->getValue();
        juce::uint32 bits;
        // The float's bits are copied out, so two values compare equal only bit for bit.
        std::memcpy (&bits, &value, sizeof bits);
        shown.add (parameter->getName (64) + " " + juce::String::toHexString ((int) bits));
    }

    const auto window = openWindowAtSessionSize (*instance);
    shown.add ("window " + juce::String (window.x) + " x " + juce::String (window.y));

    return shown;
}
}
