/*
 * Models one channel's supply environment. processBlock cuts each block at the millisecond tick
 * boundaries. For each run, processBeforeTick first computes the mains hum and rectifier ripple
 * ahead; these do not depend on the signal. It then steps the rail once per sample with a load
 * taken from the signal and emits a hum and gain reading. At each tick, the random walks, averaged
 * noise and random dips combine into commonDrift, which the rail turns into its own drift. prepare
 * sets the tick length and the phase steps.
 */
#include "strip/SupplyModel.h"

#include "strip/BlockMath.h"
#include "strip/Levels.h"
#include "strip/SupplyWaveforms.h"

#include <algorithm>
#include <cmath>

void SupplyRail::prepare (double rate)
{
    sampleRate = rate;
    rippleScale = 1.0f / 1850.0f; // 0.01 / 18.5 V per unit of ripple
    noise.engine.seed (11);
    // At 48 kHz the ripple phase advances 100/48000 ≈ 0.00208 cycles per sample. The single wrap
    // in rippleAhead holds only while this step stays below one cycle, which needs a rate above
    // 100 Hz.
    ripplePhaseStep = static_cast<float> (100.0 / rate);
    const float w = static_cast<float> (50.0f * levels::twoPiF / rate);
    // One-pole coefficient w/(w+1), with w the per-sample angle step at 50 Hz. process uses it to
    // track the slow part of the ripple, so only ripple above about 50 Hz reaches the rail.
    rippleFilterCoeff = w / (w + 1.0f);
}

void SupplyRail::rippleAhead (float* ripple, int n)
{
    float fundamentalAngles[SupplyModel::maxBlock] {};
    float harmonicAngles[SupplyModel::maxBlock] {};
    float phase = ripplePhase; // a local, which the stores to the arrays cannot alias
    for (int i = 0; i < n; ++i)
    {
        phase += ripplePhaseStep;
        if (phase >= 1.0f)
            phase -= 1.0f;
        fundamentalAngles[i] = supplywave::rippleFundamentalAngle (phase);
        harmonicAngles[i] = supplywave::rippleHarmonicAngle (phase);
    }
    ripplePhase = phase;

    float fundamentals[SupplyModel::maxBlock];
    float harmonics[SupplyModel::maxBlock];
    blockmath::sinesOf (fundamentalAngles, fundamentals, n);
    blockmath::sinesOf (harmonicAngles, harmonics, n);
    for (int i = 0; i < n; ++i)
        ripple[i] = supplywave::ripple (fundamentals[i], harmonics[i]);
}

void SupplyRail::process (float loadLevel, float hum, float ripple)
{
    load = loadLevel * loadFactor;
    rippleLowpass += rippleFilterCoeff * (ripple - rippleLowpass);
    // The rail voltage is the drifted nominal, minus the load sag, plus the high-passed ripple
    // scaled by rippleScale, plus a 1e-4 trace of hum.
    volts = (1.0f + drift) * nominalVolts - load + (ripple - rippleLowpass) * rippleScale + hum * 1e-4f;
}

void SupplyRail::updateDrift (float commonDrift)
{
    // A commonDrift of 1 contributes nothing, so the rail's drift is then its own noise alone,
    // within ±3e-4.
    drift = 3e-4f * noise.next() + (commonDrift - 1.0f) * driftScale;
}

SupplyModel::SupplyModel()
{
    // These seeds hold only until prepare reseeds the walks with 1 and 2. The limits are the same
    // in both places.
    driftWalk.reset (42, 1e-5f, -0.05f, 0.05f);
    mainsWalk.reset (42, 5e-5f, -0.004f, 0.004f);
}

void SupplyModel::prepare (double rate)
{
    sampleRate = rate;
    mainsPhase = 0.0;
    mainsHz = 50.0f;
    driftWalk.reset (1, 1e-5f, -0.05f, 0.05f);
    mainsWalk.reset (2, 5e-5f, -0.004f, 0.004f);
    driftNoise.engine.seed (3);
    eventEngine.seed (4);
    eventRate = 1.0f / 90.0f;
    eventDepth = -5e-5f;
    eventDecaySeconds = 0.7f;
    rail.prepare (rate);
    tickCounter = 0;
    // The count truncates, so 44.1 kHz gives 44 samples per tick. Below 1 kHz it is 0, and a tick
    // then follows every sample.
    samplesPerTick = static_cast<std::uint32_t> (rate * 0.001);
}

void SupplyModel::processBlock (const float* y, Reading* readings, int n)
{
    for (int start = 0; start < n;)
    {
        // The samples up to and including the one that brings the next tick;
        // below 1 kHz, where a tick comes with every sample, just one.
        const auto untilTick = static_cast<int> (std::max<std::uint32_t> (samplesPerTick, tickCounter + 1) - tickCounter);
        // Example: with samplesPerTick 48, tickCounter 40 and n = 32, the first run is 8 samples
        // and ends in a tick. The second run is the remaining 24.
        const int length = std::min (n - start, untilTick);
        processBeforeTick (y + start, readings + start, length);
        start += length;
    }
}

SupplyModel::Reading SupplyModel::process (float y)
{
    Reading reading;
    processBlock (&y, &reading, 1);
    return reading;
}

void SupplyModel::processBeforeTick (const float* y, Reading* readings, int n)
{
    float hum[maxBlock];
    float ripple[maxBlock];
    humAhead (hum, n);
    rail.rippleAhead (ripple, n);

    for (int i = 0; i < n; ++i)
    {
        rail.process (0.5f * std::fabs (y[i]) + 0.05f, hum[i], ripple[i]);
        // Gain is 1 plus 0.4 times the relative deviation of the rail. A rail 1% below nominal
        // gives 0.996.
        readings[i] = { hum[i], 1.0f + 0.4f * (rail.volts - rail.nominalVolts) / rail.nominalVolts };
    }

    tickCounter += static_cast<std::uint32_t> (n);
    if (tickCounter >= samplesPerTick)
    {
        tick();
        // The counter restarts at 0 instead of carrying over. This is exact because processBlock
        // never lets a run pass the tick.
        tickCounter = 0;
    }
}

void SupplyModel::humAhead (float* hum, int n)
{
    // The mains frequency only moves at a tick.
    const double phaseStep = static_cast<float> ((1.0f + mainsWalk.value) * mainsHz) / sampleRate;
    float angles[maxBlock] {};
    for (int i = 0; i < n; ++i)
    {
        mainsPhase += phaseStep;
        if (mainsPhase >= 1.0)
            mainsPhase -= 1.0;
        angles[i] = static_cast<float> (levels::twoPi * mainsPhase);
    }

    blockmath::sinesOf (angles, hum, n);
    for (int i = 0; i < n; ++i)
        hum[i] = supplywave::hum (hum[i]);
}

void SupplyModel::tick()
{
    driftWalk.next();
    mainsWalk.next();
    const float noise = driftNoise.next();

    // The dip decays by a factor of exp(-0.001/0.7) ≈ 0.99857 per tick after prepare.
    eventLevel *= std::exp (-0.001f / eventDecaySeconds);
    // The chance of a dip per tick is eventRate × 1 ms, so about one dip per 90 s after prepare.
    // Each new dip replaces the old one at 50–100% of eventDepth.
    if (eventRate * 0.001f > uniformDraw (eventEngine, 0.0f, 1.0f))
        eventLevel = uniformDraw (eventEngine, 0.5f, 1.0f) * eventDepth;

    commonDrift = 1.0f + driftWalk.value + 0.02f * noise + eventLevel;
    rail.updateDrift (commonDrift);
}
