#pragma once

#include "strip/Biquad.h"

#include <cstdint>
#include <optional>

/** Shape of one equaliser band. */
enum class EqBandType : std::int32_t
{
    lowShelf = 0,
    peak = 1,
    highShelf = 2
};

/** Settings of one equaliser band. */
struct EqBand
{
    EqBandType type = EqBandType::peak;
    float frequency = 1000.0f; // Hz
    float gainDb = 0.0f;
    float q = 1.0f;
};

/** Filter designs of the equaliser bands. Frequencies are in Hz, rate is the
    sample rate the band filters run at, gain is linear and qe the effective Q;
    every design is evaluated in double. */
namespace eqdesign
{

/** The Q a band really gets: it grows with the boost or cut by qPerGain per
    18 dB (a band set to Q 1 narrows to Q 1.7 at +-18 dB with 0.7), and never
    falls below 0.2. */
double effectiveQ (float gainDb, float q, float qPerGain) noexcept;

/** Peak after Orfanidis: bilinear design whose gain at the Nyquist frequency
    equals the analog prototype's there, band edges at half the gain in dB.
    Empty when the design does not exist for these settings. */
std::optional<BiquadCoefficients> prescribedNyquistPeak (double gain, double qe, double frequency, double rate) noexcept;

/** Peak after Vicanek: poles by the matched z-transform, zeros fitted for
    unity gain at DC and the set gain, as the extreme of the response, at the
    centre. Empty when the design does not exist for these settings. */
std::optional<BiquadCoefficients> matchedPeak (double gain, double qe, double frequency, double rate) noexcept;

/** Cookbook (Bristow-Johnson) peak, low shelf and high shelf: always designed. */
BiquadCoefficients cookbookPeak (float gainDb, double qe, float frequency, double rate) noexcept;
BiquadCoefficients cookbookLowShelf (float gainDb, double qe, float frequency, double rate) noexcept;
BiquadCoefficients cookbookHighShelf (float gainDb, double qe, float frequency, double rate) noexcept;

/** The filter of one band: pass-through below 0.001 dB; a peak takes the
    first of the prescribed-Nyquist, matched and cookbook designs that exists;
    shelves are the cookbook shelves. */
BiquadCoefficients designBand (const EqBand& band, double rate, float qPerGain) noexcept;

} // namespace eqdesign
