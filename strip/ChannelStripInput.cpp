#include "strip/ChannelStrip.h"

#include <cmath>

// The input sections: the input gain's glide, pad and phase, the line stage or
// microphone preamplifier, the input noise and the high- and low-pass filters.
// The microphone transformer's step is in ChannelStripSampleSteps.h.

namespace
{
// The drive into the microphone preamplifier per unit of microphone gain.
constexpr float micDrivePerGain = 0.1f;

// The input noise: white noise plus a low-passed share of it, at a level that
// follows the line gain (the microphone preamplifier's noise does not).
namespace inputNoise
{
    constexpr float lowpassCoeff = 0.0045f;
    constexpr float lowShare = 5.0f;
    constexpr float whiteShare = 0.78f;
    constexpr float level = 5.2e-8f;
} // namespace inputNoise
} // namespace

void ChannelStrip::glideAndPad (float* x, float* gain, int n)
{
    float smoothed = inputGainSmoothed;
    for (int i = 0; i < n; ++i)
    {
        smoothed += (inputGainTarget - smoothed) * gainSmoothCoeff;
        gain[i] = smoothed;
        x[i] = x[i] * (padIn * phaseSign);
    }
    inputGainSmoothed = smoothed;
}

void ChannelStrip::processInputAmplifier (float* x, const float* gain, int n)
{
    if (lineMode)
    {
        lineStage.processBlock (x, n);
        for (int i = 0; i < n; ++i)
            x[i] = x[i] * gain[i] * padOut;
        return;
    }

    // The microphone gain sets how hard the preamplifier is driven; dividing
    // by the drive afterwards restores the level.
    for (int i = 0; i < n; ++i)
        x[i] = x[i] * (gain[i] * micDrivePerGain);
    micPreamp.processBlock (x, n);
    for (int i = 0; i < n; ++i)
        x[i] = x[i] / (gain[i] * micDrivePerGain) * padOut;
}

void ChannelStrip::addNoiseAndFilter (float* x, const float* gain, int n)
{
    InputFilters highAndLowPass = filters;
    std::uint32_t noiseState = inputNoiseState;
    float noiseLowpass = inputNoiseLowpass;
    for (int i = 0; i < n; ++i)
    {
        const float r = nextLcgSample (noiseState);
        noiseLowpass += (r - noiseLowpass) * inputNoise::lowpassCoeff;
        const float weight = lineMode ? gain[i] : 1.0f;
        x[i] = highAndLowPass.process (x[i] + (inputNoise::lowShare * noiseLowpass + inputNoise::whiteShare * r) * inputNoise::level * weight);
    }
    filters = highAndLowPass;
    inputNoiseState = noiseState;
    inputNoiseLowpass = noiseLowpass;
}
