#include "strip/EqSection.h"

#include <algorithm>
#include <array>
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

// The resampling filters' taps in the order the pending entries use them:
// entry j of a tap array weights the input that completes the output j calls
// ahead. The interpolator's taps are doubled to restore the level lost by
// inserting a sample between every two.
template <std::size_t length, typename Tap>
constexpr std::array<float, length> tapsInPendingOrder (Tap tap) noexcept
{
    std::array<float, length> taps {};
    for (std::size_t j = 0; j < length; ++j)
        taps[j] = tap (j);
    return taps;
}

using eqprototype::taps;

// The first internal sample, j: 2 h[90 - 2j]; the second, j: 2 h[89 - 2j].
constexpr auto interpTaps0 = tapsInPendingOrder<eqprototype::centre + 1> ([] (std::size_t j)
                                                                          { return 2.0f * taps[90 - 2 * j]; });
constexpr auto interpTaps1 = tapsInPendingOrder<eqprototype::centre> ([] (std::size_t j)
                                                                      { return 2.0f * taps[89 - 2 * j]; });

// Weighting the first internal sample, j: h[90 - 2j]; the second, j: h[91 - 2j] (j >= 1).
constexpr auto decimTapsFirst = tapsInPendingOrder<(eqprototype::length + 1) / 2> ([] (std::size_t j)
                                                                                   { return taps[90 - 2 * j]; });
constexpr auto decimTapsSecond = tapsInPendingOrder<(eqprototype::length + 1) / 2> ([] (std::size_t j)
                                                                                    { return j == 0 ? 0.0f : taps[91 - 2 * j]; });

// One input into an interpolator branch of `length` taps: returns the output
// the input completes and adds the input's products to the later outputs.
template <std::size_t length>
float interpolate (float x, float (&pending)[length], const std::array<float, length>& taps) noexcept
{
    const float y = pending[0] + taps[0] * x;
    for (std::size_t j = 1; j < length; ++j)
        pending[j - 1] = pending[j] + taps[j] * x;
    pending[length - 1] = 0.0f;
    return y;
}
} // namespace

void EqSection::prepare (double hostSampleRate)
{
    internalRate = 2.0 * hostSampleRate;

    for (auto& biquad : biquads)
        biquad.clearState();

    std::fill (std::begin (interpPending0), std::end (interpPending0), 0.0f);
    std::fill (std::begin (interpPending1), std::end (interpPending1), 0.0f);
    std::fill (std::begin (decimPending), std::end (decimPending), 0.0f);
    std::fill (std::begin (dryDelay), std::end (dryDelay), 0.0f);
    dryIndex = 0;

    for (auto& stage : bandStages)
        stage.prepare (internalRate, false, bandStageSupplyVolts);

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

void EqSection::processBand (int index, float* samples, int numSamples) noexcept
{
    // Working on a copy lets the compiler keep the filter's states in
    // registers across the samples instead of in memory.
    Biquad biquad = biquads[index];

    bandStages[index].processBlock (samples, numSamples, [&biquad] (float v)
                                    {
        double y = biquad.process (v);

        // A non-finite sample would stay in the filter's state for good; the
        // band starts again from rest instead.
        if (! std::isfinite (y))
        {
            biquad.clearState();
            y = 0.0;
        }

        return static_cast<float> (y); });

    biquads[index] = biquad;
}

float EqSection::processSample (float x) noexcept
{
    float y;
    processBlock (&x, &y, 1);
    return y;
}

void EqSection::processBlock (const float* input, float* output, int numSamples) noexcept
{
    assert (numSamples >= 0 && numSamples <= maxBlockSize);

    // Each host sample becomes two internal ones: the first lies 22.5 host
    // samples behind its input, the second 22, and the bands take them in
    // that order.
    float internal[2 * maxBlockSize];
    for (int i = 0; i < numSamples; ++i)
    {
        internal[2 * i] = interpolate (input[i], interpPending0, interpTaps0);
        internal[2 * i + 1] = interpolate (input[i], interpPending1, interpTaps1);
    }

    // Each band runs through the whole block before the next.
    for (int band = 0; band < numBands; ++band)
        processBand (band, internal, 2 * numSamples);

    for (int i = 0; i < numSamples; ++i)
        output[i] = decimate (internal[2 * i], internal[2 * i + 1]);
}

float EqSection::delayDry (float x) noexcept
{
    const float delayed = dryDelay[dryIndex];
    dryDelay[dryIndex] = x;
    dryIndex = nextRingPosition (dryIndex, latencySamples);
    return delayed;
}

float EqSection::decimate (float first, float second) noexcept
{
    // The first sample is the newest input of the completed output; both are
    // inputs of every later one, the first before the second.
    const float y = decimPending[0] + decimTapsFirst[0] * first;
    for (int j = 1; j < decimPendingLength; ++j)
        decimPending[j - 1] = decimPending[j] + decimTapsFirst[j] * first + decimTapsSecond[j] * second;
    decimPending[decimPendingLength - 1] = 0.0f;
    return y;
}
