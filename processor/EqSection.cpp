/*
 * Runs a chain of EQ bands at twice the host rate. Each host sample is upsampled by a two-phase
 * FIR built from the prototype taps. Both internal samples then pass through every band's biquad
 * and its band stage in turn, and a FIR over the band outputs brings the rate back down. prepare
 * must run first: it sets the internal rate, clears every ring and filter, and designs each band
 * at that rate. After that, setBand redesigns one band. delayDry is a separate ring that delays a
 * signal by latencySamples.
 */
#include "processor/EqSection.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

namespace
{
constexpr double bandStageSupplyVolts = 19.0;

constexpr std::int32_t nextRingPosition (std::int32_t position, std::int32_t length) noexcept
{
    return position + 1 == length ? 0 : position + 1;
}
} // namespace

void EqSection::prepare (double hostSampleRate)
{
    // Every band is designed and every stage prepared at this rate, so it is set before the loops
    // below use it.
    internalRate = 2.0 * hostSampleRate;

    for (auto& biquad : biquads)
        biquad.clearState();

    // Doubled to restore the level lost by inserting a sample between every two.
    for (int k = 0; k < interpLength; ++k)
        interpTaps0[k] = 2.0f * eqprototype::taps[static_cast<std::size_t> (2 * k)];
    // The odd phase has one tap fewer than the even phase, so b sums over interpLength - 1
    // samples.
    for (int k = 0; k < interpLength - 1; ++k)
        interpTaps1[k] = 2.0f * eqprototype::taps[static_cast<std::size_t> (2 * k + 1)];

    // Zeroing the rings and indices means no samples from an earlier preparation reach the output
    // after a rate change.
    std::fill (std::begin (interpHistory), std::end (interpHistory), 0.0f);
    std::fill (std::begin (decimHistory), std::end (decimHistory), 0.0f);
    std::fill (std::begin (dryDelay), std::end (dryDelay), 0.0f);
    interpIndex = 0;
    decimIndex = 0;
    dryIndex = 0;

    for (auto& stage : bandStages)
        stage.prepare (internalRate, false, bandStageSupplyVolts);

    // Runs after internalRate is set, so each band's coefficients match the new rate.
    updateAllBands();
}

void EqSection::setBand (int index, const EqBand& settings) noexcept
{
    assert (index >= 0 && index < numBands);
    bands[index] = settings;
    updateBand (index);
}

void EqSection::updateBand (int index) noexcept
{
    assert (index >= 0 && index < numBands);
    biquads[index].setCoefficients (eqdesign::designBand (bands[index], internalRate, qPerGain));
}

void EqSection::updateAllBands() noexcept
{
    for (int i = 0; i < numBands; ++i)
        updateBand (i);
}

float EqSection::processSample (float x) noexcept
{
    // Each ring is stored twice, so every window is one contiguous run.
    interpHistory[interpIndex] = interpHistory[interpIndex + interpLength] = x;
    // Advancing first leaves interpIndex on the oldest sample, so the window runs oldest to
    // newest.
    interpIndex = nextRingPosition (interpIndex, interpLength);

    // Oldest input first: the first internal sample lies 22.5 host samples
    // behind the input, the second 22.
    const float* window = interpHistory + interpIndex;

    float a = 0.0f;
    for (int k = 0; k < interpLength; ++k)
        a += interpTaps0[k] * window[k];

    float b = 0.0f;
    // This window starts one sample later, dropping the oldest input.
    for (int k = 0; k < interpLength - 1; ++k)
        b += interpTaps1[k] * window[1 + k];

    const float ya = processBands (a);
    const float yb = processBands (b);

    // One output is made per host sample. The decimation sum runs after ya enters the ring and
    // before yb does, so each window ends on the first internal sample. Swapping the order would
    // shift the output by one internal sample.
    pushDecimation (ya);

    const float* bandOutputs = decimHistory + decimIndex;
    float y = 0.0f;
    for (int k = 0; k < decimLength; ++k)
        y += bandOutputs[k] * eqprototype::taps[static_cast<std::size_t> (k)];

    pushDecimation (yb);
    return y;
}

float EqSection::processBands (float v) noexcept
{
    for (int i = 0; i < numBands; ++i)
    {
        // The biquad's double result is checked before it is narrowed to float for the band stage.
        double y = biquads[i].process (v);

        // A non-finite sample would stay in the filter's state for good;
        // the band starts again from rest instead.
        if (! std::isfinite (y))
        {
            biquads[i].clearState();
            y = 0.0;
        }

        v = bandStages[i].processSample (static_cast<float> (y));
    }

    return v;
}

float EqSection::delayDry (float x) noexcept
{
    const float delayed = dryDelay[dryIndex];
    dryDelay[dryIndex] = x;
    // With latencySamples of 3 the index runs 0, 1, 2, 0, so each sample returns three calls
    // later. The first three calls after prepare return zeros.
    dryIndex = nextRingPosition (dryIndex, latencySamples);
    return delayed;
}

void EqSection::pushDecimation (float y) noexcept
{
    decimHistory[decimIndex] = decimHistory[decimIndex + decimLength] = y;
    decimIndex = nextRingPosition (decimIndex, decimLength);
}
