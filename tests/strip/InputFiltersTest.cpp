#include "strip/InputFilters.h"
#include "tests/strip/StripTestSignals.h"

#include <gtest/gtest.h>

using namespace striptest;

namespace
{
// Gain in dB of the filters in `filters` for a steady sine.
double gainDb (InputFilters& filters, double frequency)
{
    const double rate = filters.sampleRate;
    filters.prepare (rate);
    const double cycles = std::max (20.0, 0.25 * frequency);
    const std::size_t settle = static_cast<std::size_t> (0.25 * rate);
    const std::size_t length = settle + static_cast<std::size_t> (cycles * rate / frequency) + 2;
    std::vector<float> out (length);
    for (std::size_t i = 0; i < length; ++i)
        out[i] = filters.process (sineSample (frequency, rate, static_cast<long> (i), 0.5));
    return toDb (sineAmplitude (out, frequency, rate, settle, cycles) / 0.5);
}
} // namespace

TEST (InputFilters, MinusThreeDecibelsAtTheCorner)
{
    struct Case
    {
        bool highPass;
        float setHz;
        double rate;
        double cornerHz;
    };
    const Case cases[] = {
        { true, 31.5f, 48000.0, 31.5 },
        { true, 100.0f, 44100.0, 100.0 },
        { true, 315.0f, 96000.0, 315.0 },
        { true, 400.0f, 48000.0, 320.0 }, // limited to 320 Hz
        { true, 10.0f, 48000.0, 20.0 },   // limited to 20 Hz
        { false, 18000.0f, 48000.0, 18000.0 },
        { false, 7500.0f, 96000.0, 7500.0 },
        { false, 5000.0f, 48000.0, 6000.0 },   // limited to 6 kHz
        { false, 18000.0f, 22050.0, 10804.5 }, // limited to 0.49 times the rate
    };
    for (const auto& c : cases)
    {
        InputFilters filters;
        filters.sampleRate = c.rate;
        if (c.highPass)
            filters.setHighPass (c.setHz, true);
        else
            filters.setLowPass (c.setHz, true);

        EXPECT_NEAR (gainDb (filters, c.cornerHz), -3.0103, 0.02)
            << (c.highPass ? "high" : "low") << "-pass set to " << c.setHz << " Hz at " << c.rate << " Hz";
        // An octave below a high-pass corner a second-order Butterworth is
        // down 12.3 dB; halfway from a low-pass corner to the Nyquist
        // frequency it is well down; a decade into the passband it is flat.
        if (c.highPass)
            EXPECT_NEAR (gainDb (filters, c.cornerHz / 2.0), -12.30, 0.05) << "stopband of " << c.cornerHz << " Hz";
        else
            EXPECT_LT (gainDb (filters, (c.cornerHz + 0.5 * c.rate) / 2.0), -9.0) << "stopband of " << c.cornerHz << " Hz";
        const double pass = c.highPass ? c.cornerHz * 10.0 : c.cornerHz / 10.0;
        EXPECT_NEAR (gainDb (filters, pass), 0.0, 0.01) << "passband of " << c.cornerHz << " Hz";
    }
}

TEST (InputFilters, FiltersThatAreOutPassTheSignalUntouched)
{
    InputFilters filters;
    filters.setHighPass (320.0f, false);
    filters.setLowPass (6000.0f, false);
    filters.prepare (48000.0);
    for (float x : { 0.25f, -1.0f, 1e-20f, 3.0f })
        EXPECT_EQ (filters.process (x), x);
}

TEST (InputFilters, SwitchingInStartsFromRestWhileMovingTheCornerKeepsTheState)
{
    // A low-pass charged by a constant input: moving its corner keeps the
    // charge, switching it out and in again discharges it.
    InputFilters moved, switched;
    for (InputFilters* f : { &moved, &switched })
    {
        f->setLowPass (12000.0f, true);
        f->prepare (48000.0);
        for (int i = 0; i < 2000; ++i)
            f->process (1.0f);
    }
    moved.setLowPass (8000.0f, true);
    moved.design();
    switched.setLowPass (12000.0f, false);
    switched.setLowPass (12000.0f, true);
    switched.design();

    EXPECT_GT (moved.process (1.0f), 0.8f);
    EXPECT_LT (switched.process (1.0f), 0.3f); // b0 of a 12 kHz low-pass at 48 kHz
}
