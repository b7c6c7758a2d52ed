/*
 * Adapts the plug-in's processor to a host interface of stems, flat audio blocks and string
 * parameter ids. The constructor makes the processor with the AAX wrapper type set and sorts its
 * ranged parameters into controls and meters. prepare must succeed before process, which checks
 * each block, copies input to output, and runs the processor in place unless bypassed. It then
 * reports the meter values. Bypass is held here under masterBypass::id, while other parameters,
 * latency and state go to the processor.
 */
#include "plugin/AaxEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

std::unique_ptr<juce::AudioProcessor> createAaxProcessor()
{
    // Both type markers are set before createPluginFilter, so the processor sees AAX while it is
    // built. The next-plugin type is then reset so later processors do not inherit it.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_AAX;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

// Returns −1 for categories that are not meters. HostParameters uses this to sort controls from
// meters.
int meterKind (juce::AudioProcessorParameter::Category category) noexcept
{
    using Category = juce::AudioProcessorParameter::Category;

    switch (category)
    {
        case Category::inputMeter:
            return NAX_METER_INPUT;
        case Category::outputMeter:
            return NAX_METER_OUTPUT;
        case Category::compressorLimiterGainReductionMeter:
            return NAX_METER_COMPRESSOR_GAIN_REDUCTION;
        case Category::expanderGateGainReductionMeter:
            return NAX_METER_GATE_GAIN_REDUCTION;
        case Category::analysisMeter:
        case Category::otherMeter:
            return NAX_METER_OTHER;
        case Category::genericParameter:
        case Category::inputGain:
        case Category::outputGain:
            break;
    }

    return -1;
}

// Parameters that are not ranged are skipped. The processor's order is kept, so meters[i] is its
// i-th meter.
HostParameters::HostParameters (juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            (meterKind (ranged->getCategory()) < 0 ? controls : meters).push_back (ranged);
}

// A linear scan over controls, comparing UTF-8 ids; the first match wins, and meters are never
// found here.
juce::RangedAudioParameter* HostParameters::findControl (const char* id) const noexcept
{
    for (auto* control : controls)
        if (std::strcmp (control->paramID.toRawUTF8(), id) == 0)
            return control;

    return nullptr;
}

//==============================================================================
namespace
{
// Only mono and stereo stems map to a set; any other value gives disabled, which prepare refuses.
juce::AudioChannelSet channelSetOfStem (int32_t stem)
{
    switch (stem)
    {
        case NAX_STEM_MONO:
            return juce::AudioChannelSet::mono();
        case NAX_STEM_STEREO:
            return juce::AudioChannelSet::stereo();
        default:
            return juce::AudioChannelSet::disabled();
    }
}

// Main buses as the stems ask; the module offers no other bus to the host.
juce::AudioProcessor::BusesLayout layoutOfStems (const juce::AudioProcessor& processor, NaxStemPair stems)
{
    // Starting from the current layout keeps the bus counts. Every bus is disabled before the main
    // ones are set.
    auto layout = processor.getBusesLayout();

    for (auto& input : layout.inputBuses)
        input = juce::AudioChannelSet::disabled();

    for (auto& output : layout.outputBuses)
        output = juce::AudioChannelSet::disabled();

    if (! layout.inputBuses.isEmpty())
        layout.inputBuses.getReference (0) = channelSetOfStem (stems.input);

    if (! layout.outputBuses.isEmpty())
        layout.outputBuses.getReference (0) = channelSetOfStem (stems.output);

    return layout;
}
}

AaxEffect::AaxEffect()
    : processor (createAaxProcessor()),
      parameters (*processor)
{
}

NaxResult AaxEffect::prepare (double sampleRate, int32_t newMaxFrames, NaxStemPair stems)
{
    // std::isfinite rejects NaN and infinity, so the negated checks refuse those rates.
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0 || newMaxFrames <= 0)
        return NAX_ERROR_INVALID_ARGUMENT;

    const auto output = channelSetOfStem (stems.output);

    // The block must later carry as many inputs as outputs, both counted from the output stem.
    if (channelSetOfStem (stems.input).isDisabled() || output.isDisabled())
        return NAX_ERROR_INVALID_ARGUMENT;

    // A layout the processor does not support leaves it as it was.
    if (! processor->setBusesLayout (layoutOfStems (*processor, stems)))
        return NAX_ERROR_INVALID_ARGUMENT;

    // preparedChannels is 0 only until the first successful prepare. Afterwards, a new prepare
    // first releases the earlier resources.
    if (preparedChannels > 0)
        processor->releaseResources();

    // The rate and size are set before prepareToPlay, so the processor can read them during it.
    processor->setRateAndBufferSizeDetails (sampleRate, newMaxFrames);
    processor->prepareToPlay (sampleRate, newMaxFrames);
    // Counts 1 channel for mono and 2 for stereo; a nonzero value also marks the effect as
    // prepared.
    preparedChannels = output.size();
    maxFrames = newMaxFrames;
    return NAX_OK;
}

NaxResult AaxEffect::checkBlock (const NaxAudioBlock& block) const noexcept
{
    if (preparedChannels == 0)
        return NAX_ERROR_NOT_PREPARED;

    if (block.inputs == nullptr || block.outputs == nullptr || (block.meters == nullptr && block.numMeters != 0))
        return NAX_ERROR_NULL_POINTER;

    // Zero frames are allowed. More than maxFrames are refused, since the processor was prepared
    // for at most that many.
    if (block.numInputs != preparedChannels || block.numOutputs != preparedChannels
        || block.numFrames < 0 || block.numFrames > maxFrames || block.numMeters < 0)
        return NAX_ERROR_INVALID_ARGUMENT;

    for (int channel = 0; channel < preparedChannels; ++channel)
        if (block.inputs[channel] == nullptr || block.outputs[channel] == nullptr)
            return NAX_ERROR_NULL_POINTER;

    return NAX_OK;
}

NaxResult AaxEffect::process (const NaxAudioBlock& block)
{
    if (const auto result = checkBlock (block); result != NAX_OK)
        return result;

    // The processor works in place, on the host's output buffers.
    for (int channel = 0; channel < preparedChannels; ++channel)
        if (block.outputs[channel] != block.inputs[channel])
            std::memmove (block.outputs[channel], block.inputs[channel], (size_t) block.numFrames * sizeof (float));

    // When bypassed, the copied input stays as the output, and the meters are still written.
    if (! bypassed.load())
    {
        // The buffer refers to the host's output pointers rather than copying them.
        juce::AudioBuffer<float> buffer (block.outputs, preparedChannels, block.numFrames);
        processor->processBlock (buffer, midi);
        // Cleared after each block, so events left by the processor do not carry into the next
        // one.
        midi.clear();
    }

    writeMeters (block);
    return NAX_OK;
}

void AaxEffect::writeMeters (const NaxAudioBlock& block) const noexcept
{
    // Writes no more values than either side holds; any extra host slots are left untouched.
    const auto count = std::min ((size_t) block.numMeters, parameters.meters.size());

    for (size_t i = 0; i < count; ++i)
        block.meters[i] = parameters.meters[i]->getValue();
}

NaxResult AaxEffect::setParameter (const char* id, double normalised)
{
    if (id == nullptr)
        return NAX_ERROR_NULL_POINTER;

    // The negated range test also rejects NaN.
    if (! (normalised >= 0.0 && normalised <= 1.0))
        return NAX_ERROR_INVALID_ARGUMENT;

    if (std::strcmp (id, masterBypass::id) == 0)
    {
        // 0.5 and above count as bypassed: 0.5 bypasses, 0.49 does not.
        bypassed = normalised >= 0.5;
        return NAX_OK;
    }

    auto* control = parameters.findControl (id);

    if (control == nullptr)
        return NAX_ERROR_UNKNOWN_ID;

    control->setValueNotifyingHost ((float) normalised);
    return NAX_OK;
}

NaxResult AaxEffect::getParameter (const char* id, double& normalised) const noexcept
{
    if (id == nullptr)
        return NAX_ERROR_NULL_POINTER;

    if (std::strcmp (id, masterBypass::id) == 0)
    {
        normalised = bypassed.load() ? 1.0 : 0.0;
        return NAX_OK;
    }

    const auto* control = parameters.findControl (id);

    if (control == nullptr)
        return NAX_ERROR_UNKNOWN_ID;

    normalised = control->getValue();
    return NAX_OK;
}

int32_t AaxEffect::getLatency() const noexcept
{
    return processor->getLatencySamples();
}

juce::MemoryBlock AaxEffect::getState()
{
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    return state;
}

NaxResult AaxEffect::setState (const void* data, size_t size)
{
    if (data == nullptr)
        return NAX_ERROR_NULL_POINTER;

    // setStateInformation takes an int size, so larger sizes are refused, as is an empty state.
    if (size == 0 || size > (size_t) std::numeric_limits<int>::max())
        return NAX_ERROR_INVALID_ARGUMENT;

    // Returns NAX_OK whatever the processor makes of the data.
    processor->setStateInformation (data, (int) size);
    return NAX_OK;
}
