#pragma once

#include "processor/RandomSources.h"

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
    void prepare(double rate);

    // One sample: loadLevel is the signal-dependent load, hum the mains waveform.
    void process(float loadLevel, float hum);

    // The once-per-millisecond drift update from the common supply level.
    void updateDrift(float commonDrift);

private:
    float ripplePhaseStep = 0.0f;   // 100 Hz in cycles per sample
    float rippleFilterCoeff = 0.0f; // one-pole coefficient of the 50 Hz ripple high-pass
};

// Power-supply, mains hum and drift environment of one channel strip. Per
// sample it advances the mains phase and the rail; once per millisecond it
// steps the slow random processes (drift, mains wander, supply dips).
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
    void prepare(double rate);

    // Advances the model by one sample carrying the signal y.
    Reading process(float y);

    double sampleRate = 48000.0;
    double mainsPhase = 0.0; // cycles, 0 <= phase < 1
    float mainsHz = 50.0f;
    BoundedWalk driftWalk;
    BoundedWalk mainsWalk;
    AveragedNoise driftNoise;
    std::mt19937 eventEngine { 7 };
    float eventRate = 1.0f / 60.0f;    // dips per second
    float eventDepth = -0.005f;        // largest dip, relative
    float eventDecaySeconds = 0.5f;
    float eventLevel = 0.0f;
    float commonDrift = 1.0f;
    SupplyRail rail;
    std::uint32_t tickCounter = 0;

private:
    void tick();

    std::uint32_t samplesPerTick = 48;
};
