/*
 * Holds a high-pass and a low-pass Butterworth section. The set functions only store settings, and
 * the coefficients change only when design() runs, which prepare also calls after clearing both
 * states.
 */
#include "strip/InputFilters.h"

#include "strip/Levels.h"

#include <algorithm>
#include <cmath>

void InputFilters::prepare (double rate) noexcept
{
    sampleRate = rate;
    hpf.clearState();
    lpf.clearState();
    design();
}

void InputFilters::setHighPass (float hz, bool on) noexcept
{
    // Only an off-to-on switch clears the state, dropping whatever the filter held while bypassed;
    // a filter already in keeps its state through a frequency change.
    if (on && ! hpfOn)
        hpf.clearState();
    hpfHz = hz;
    hpfOn = on;
}

void InputFilters::setLowPass (float hz, bool on) noexcept
{
    if (on && ! lpfOn)
        lpf.clearState();
    lpfHz = hz;
    lpfOn = on;
}

void InputFilters::design() noexcept
{
    designBiquad (hpf, std::clamp (hpfHz, 20.0f, 320.0f), true);
    designBiquad (lpf, std::clamp (lpfHz, 6000.0f, 19000.0f), false);
}

void InputFilters::designBiquad (Biquad& biquad, double frequency, bool highPass) const noexcept
{
    const double w0 = levels::twoPi * std::min (frequency, 0.49 * sampleRate) / sampleRate;
    const double c = std::cos (w0);
    // alpha = sin w0 / (2Q) with Q = 1/sqrt 2 reduces to sin w0 / sqrt 2.
    const double alpha = std::sin (w0) / 1.41421356;
    const double a0 = 1.0 + alpha;
    // b2 equals b0 for both shapes, so only b0 and b1 are computed.
    const double b0 = (highPass ? 1.0 + c : 1.0 - c) * 0.5 / a0;
    const double b1 = highPass ? -(1.0 + c) / a0 : (1.0 - c) / a0;
    biquad.setCoefficients ({ b0, b1, b0, -2.0 * c / a0, (1.0 - alpha) / a0 });
}
