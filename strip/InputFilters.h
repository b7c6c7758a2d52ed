#pragma once

#include "strip/Biquad.h"

// The channel's high- and low-pass filters: second-order Butterworth sections
// at the requested corners. Both are designed whether or not they are in, so
// switching one in needs no design on the audio path.
struct InputFilters
{
    double sampleRate = 48000.0;
    float hpfHz = 31.5f;
    float lpfHz = 18000.0f;
    bool hpfOn = false;
    bool lpfOn = false;
    Biquad hpf;
    Biquad lpf;

    // Sets the rate, clears both filters and designs them.
    void prepare (double rate) noexcept;

    // New settings for one filter; a filter switched in starts from rest. The
    // designs follow with design().
    void setHighPass (float hz, bool on) noexcept;
    void setLowPass (float hz, bool on) noexcept;

    // Designs both filters from the stored corners (high-pass limited to
    // 20..320 Hz, low-pass to 6000..19000 Hz); the states are kept.
    void design() noexcept;

    // One sample through the filters that are in.
    float process (float x) noexcept
    {
        if (hpfOn)
            x = static_cast<float> (hpf.process (x));
        if (lpfOn)
            x = static_cast<float> (lpf.process (x));
        return x;
    }

private:
    // One second-order Butterworth section (Q = 1/sqrt 2) at the given corner,
    // limited to 0.49 times the sample rate.
    void designBiquad (Biquad& biquad, double frequency, bool highPass) const noexcept;
};
