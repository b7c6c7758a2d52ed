#include "strip/ChannelStrip.h"

#include "strip/BlockMath.h"
#include "strip/Levels.h"

#include <cmath>

// The output sections: the fader and the output stage, then the output trim,
// and the supply's hum, ripple tone, noise and rail gain.

namespace
{
// The lift of the lowest frequencies: a share of the output's low-passed copy.
constexpr float lowLift = 0.003f;

// Whether a signal is present, for the hum: the level above which it is, and
// the one-pole coefficients of the presence's rise and fall.
namespace signalPresence
{
    constexpr float threshold = 1e-4f;
    constexpr float riseCoeff = 0.02f;
    constexpr float fallCoeff = 3e-4f;
} // namespace signalPresence

// The levels of the rectifier's tone, while a signal is present, and of the output noise.
constexpr float rippleToneLevel = 6.4e-6f;
constexpr float outputNoiseLevel = 3.9e-6f;
} // namespace

void ChannelStrip::applyFaderAndOutputStage (float* x, float* trim, int n)
{
    float fader = faderGainSmoothed;
    float outputTrim = trimGainSmoothed;
    for (int i = 0; i < n; ++i)
    {
        fader += (faderGainTarget - fader) * gainSmoothCoeff;
        outputTrim += (trimGainTarget - outputTrim) * gainSmoothCoeff;
        x[i] = x[i] * fader;
        trim[i] = outputTrim;
    }
    faderGainSmoothed = fader;
    trimGainSmoothed = outputTrim;
    outputStage.processBlock (x, n);
}

void ChannelStrip::applySupply (float* x, const float* trim, int n)
{
    float y[maxRunLength] {};
    float presences[maxRunLength] {};
    float lowpass = outputLowpass;
    float present = presence;
    for (int i = 0; i < n; ++i)
    {
        // A slight lift of the lowest frequencies.
        const float trimmed = x[i] * trim[i];
        lowpass += (trimmed - lowpass) * outputLowpassCoeff;
        y[i] = trimmed + lowLift * lowpass;

        // Hum leaks in only while a signal is present: fast rise, slow fall.
        const float presenceTarget = std::fabs (y[i]) > signalPresence::threshold ? 1.0f : 0.0f;
        present += (presenceTarget - present) * (presenceTarget > present ? signalPresence::riseCoeff : signalPresence::fallCoeff);
        presences[i] = present;
    }
    outputLowpass = lowpass;
    presence = present;

    SupplyModel::Reading readings[maxRunLength];
    supply.processBlock (y, readings, n);

    float phases[maxRunLength] {};
    float phase = phase100;
    for (int i = 0; i < n; ++i)
    {
        phase += phase100Step;
        if (phase > levels::twoPiF)
            phase -= levels::twoPiF;
        phases[i] = phase;
    }
    phase100 = phase;
    float tones[maxRunLength]; // the 100 Hz component
    blockmath::sinesOf (phases, tones, n);

    std::uint32_t noiseState = outputNoiseState;
    for (int i = 0; i < n; ++i)
    {
        float z = readings[i].hum * humLevel * presences[i] + readings[i].gain * y[i];
        const float noise = nextLcgSample (noiseState);
        z = tones[i] * rippleToneLevel * presences[i] + z + noise * outputNoiseLevel;
        x[i] = std::isfinite (z) ? z : 0.0f;
    }
    outputNoiseState = noiseState;
}
