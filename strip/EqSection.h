#pragma once

#include "circuit/OpAmpStage.h"
#include "strip/Biquad.h"
#include "strip/EqBandDesign.h"
#include "strip/EqPrototype.h"

#include <cstdint>

/** The channel's four-band equaliser (LF, LMF, HMF, HF).

    It runs at twice the host rate: every host sample is interpolated into two,
    each of those passes the four band filters, each followed by its own op-amp
    stage, and the result is decimated back. The resampling filters delay the
    signal by exactly latencySamples host samples; delayDry gives the
    unequalised signal the same delay, so switching the EQ out keeps the timing.

    A new section holds four peak bands at 1 kHz, 0 dB, Q 1 and must be
    prepared before it processes. Bands are designed only by setBand,
    updateBand and prepare (once per block at most); the per-sample path
    designs and allocates nothing.
*/
class EqSection
{
public:
    static constexpr int numBands = 4;
    static constexpr int latencySamples = 45;
    static constexpr float qPerGain = 0.7f;
    static constexpr int maxBlockSize = 32;

    /** Readies the section for a host rate: clears every history, the dry
        delay and the band states, prepares the band stages at twice the rate
        on the 19 V table (which the first call in the process builds) and
        designs all bands. Not for the audio thread's per-sample path. */
    void prepare (double hostSampleRate);

    /** Stores one band's settings (index 0..3: LF, LMF, HMF, HF) and
        redesigns its filter; its state is kept, so the band glides to its new
        response. */
    void setBand (int index, const EqBand& settings) noexcept;

    /** One host-rate sample through the equaliser: returns the input of
        latencySamples calls earlier, equalised. */
    float processSample (float x) noexcept;

    /** Up to maxBlockSize host-rate samples, in place or not: the same
        results as processSample on each in turn. Each band runs through the
        block, so the processor overlaps the samples' work instead of waiting
        on one sample's chain of bands. */
    void processBlock (const float* input, float* output, int numSamples) noexcept;

    /** Returns the sample stored latencySamples calls earlier and stores x. */
    float delayDry (float x) noexcept;

private:
    static constexpr int interpLength = static_cast<int> (eqprototype::centre) + 1; // 46
    static constexpr int decimLength = static_cast<int> (eqprototype::length);      // 91

    static constexpr int decimPendingLength = (decimLength + 1) / 2; // 46

    norvwirn::OpAmpStage bandStages[numBands];
    double internalRate = 48000.0;
    EqBand bands[numBands];
    Biquad biquads[numBands];

    // The resampling filters sum every output oldest input first, in the
    // order of the taps, but add each product as soon as its input arrives:
    // entry j of a pending array is the partial sum of the output j calls
    // ahead, and a call completes entry 0 with one product. The last entry is
    // always 0, the empty sum the next output starts from.
    float interpPending0[interpLength] {};
    float interpPending1[interpLength - 1] {};
    float decimPending[decimPendingLength] {};
    float dryDelay[latencySamples] {};
    std::int32_t dryIndex = 0;

    /** Redesigns one band, or all four, from the stored settings. */
    void updateBand (int index) noexcept;
    void updateAllBands() noexcept;

    /** Internal-rate samples through one band and its stage, in place. */
    void processBand (int index, float* samples, int numSamples) noexcept;

    /** The two band outputs of a call into the decimator; returns the host
        sample the first completes. */
    float decimate (float first, float second) noexcept;
};
