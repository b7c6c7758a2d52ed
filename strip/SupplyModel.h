#pragma once

#include "strip/RandomSources.h"

#include <cstdint>
#include <random>

// The positive supply rail of the channel: nominal voltage with slow drift, a
// sag under load, rectifier ripple above about 50 Hz and a trace of mains hum.
struct SupplyRail
{
    double sampleRate = 48000.0;
    float nominalVolts = 18.5f;
    float driftScale = 0.0005f;
    float loadFactor = 0.001f;
    float rippleScale = 0.0f;
    float ripplePhase = 0.0f; // cycles
    float drift = 0.0f;
    float load = 0.0f;
    float volts = 0.0f;
    float rippleLowpass = 0.0f;
    AveragedNoise noise;

    // Sets the rate and reseeds the noise; phase, drift and filter state are kept.
    void prepare (double rate);

    // The ripple waveform of the next n samples, which does not depend on the
    // signal: steps the ripple phase n times (n <= SupplyModel::maxBlock).
    void rippleAhead (float* ripple, int n);

    // One sample: loadLevel is the signal-dependent load, hum the mains
    // waveform and ripple this sample's value from rippleAhead.
    void process (float loadLevel, float hum, float ripple);

    // The once-per-millisecond drift update from the common supply level.
    void updateDrift (float commonDrift);

private:
    float ripplePhaseStep = 0.0f;   // 100 Hz in cycles per sample
    float rippleFilterCoeff = 0.0f; // one-pole coefficient of the 50 Hz ripple high-pass
};

// Power-supply, mains hum and drift environment of one channel strip. Per
// sample it advances the mains phase and the rail; once per millisecond it
// steps the slow random processes (drift, mains wander, supply dips).
//
// Only the rail's load depends on the signal: between two ticks the mains and
// ripple waveforms are computed ahead for all the samples at once, which lets
// their sines run in blocks.
class SupplyModel
{
public:
    struct Reading
    {
        float hum;  // mains waveform at this sample, about +-1
        float gain; // channel gain set by the rail voltage, around 1
    };

    SupplyModel();

    // Reseeds every generator and restarts the mains phase and the tick
    // counter; walk values, noise rows, the current dip and the rail's running
    // values survive.
    void prepare (double rate);

    // Longest block processBlock takes.
    static constexpr int maxBlock = 32;

    // Advances the model by n samples (n <= maxBlock) carrying the signal y;
    // readings receives the reading of each: the same as process() on each in turn.
    void processBlock (const float* y, Reading* readings, int n);

    // Advances the model by one sample carrying the signal y.
    Reading process (float y);

    double sampleRate = 48000.0;
    double mainsPhase = 0.0; // cycles, 0 <= phase < 1
    float mainsHz = 50.0f;
    BoundedWalk driftWalk;
    BoundedWalk mainsWalk;
    AveragedNoise driftNoise;
    std::mt19937 eventEngine { 7 };
    float eventRate = 1.0f / 60.0f; // dips per second
    float eventDepth = -0.005f;     // largest dip, relative
    float eventDecaySeconds = 0.5f;
    float eventLevel = 0.0f;
    float commonDrift = 1.0f;
    SupplyRail rail;
    std::uint32_t tickCounter = 0;

private:
    // n samples of which none but the last may bring a tick.
    void processBeforeTick (const float* y, Reading* readings, int n);
    // The mains waveform of the next n samples: steps the mains phase n times.
    void humAhead (float* hum, int n);
    void tick();

    std::uint32_t samplesPerTick = 48;
};
