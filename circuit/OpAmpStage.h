#pragma once

#include "circuit/OpAmpTable.h"

#include <cmath>

namespace norvwirn
{

/** One op-amp gain stage: slew-rate limit, the op-amp's clipping range and its
    deviation from a perfect follower, read from a shared OpAmpTable with
    first-order antiderivative antialiasing, and an optional 9 Hz DC blocker.

    A sample value of 1.0 is 3.472 V at the op-amp's input. Construct, then
    prepare before processing; prepare may build the table, so it belongs on
    the preparing thread, never on the audio thread.
*/
class OpAmpStage
{
public:
    /** Binds the shared table for the supply voltage and resets the stage. */
    void prepare (double sampleRate, bool dcBlock, double supplyVolts);

    /** Binds the given table, which must outlive the stage, and resets the stage. */
    void prepare (double sampleRate, bool dcBlock, const OpAmpTable& table);

    /** One sample through the stage. Non-finite results become 0. */
    float processSample (float x) noexcept
    {
        return finish (processCore (static_cast<double> (x) * voltsPerUnit), dcState);
    }

    /** Passes a sample unchanged: processBlock's default preprocessing. */
    struct Unchanged
    {
        float operator() (float x) const noexcept { return x; }
    };

    /** numSamples samples through the stage, in place, each first through
        preprocess (float to float, called once per sample, in order): the
        same results, bit for bit, as processSample (preprocess (x)) on each
        in turn.

        The work of a sample is split in two, each with its own chain from
        sample to sample: the slew limit and clamp, and the table part with
        the output. The loop runs the first half of one sample beside the
        second half of the sample before, which shortens the chain the
        processor waits on within each turn of the loop. */
    template <typename Preprocess = Unchanged>
    void processBlock (float* samples, int numSamples, Preprocess preprocess = {}) noexcept
    {
        if (numSamples <= 0)
            return;

        // Locals: the stores to samples could otherwise alias these members.
        float slew = slewState;
        float dc = dcState;
        const float limit = slewPerSample;

        // A NaN sample keeps the state and gives 0, as in processCore.
        const auto slewLimited = [&] (float x)
        {
            const double volts = static_cast<double> (preprocess (x)) * voltsPerUnit;
            return std::isnan (volts) ? volts : slewAndClamp (volts, slew, limit);
        };
        const auto output = [&] (double c)
        { return finish (std::isnan (c) ? c : c + deviationTo (c), dc); };

        double pending = slewLimited (samples[0]);
        for (int i = 1; i < numSamples; ++i)
        {
            const double c = slewLimited (samples[i]);
            samples[i - 1] = output (pending);
            pending = c;
        }
        samples[numSamples - 1] = output (pending);

        slewState = slew;
        dcState = dc;
    }

    /** Slew limit, clamp and table, in volts, without scaling, guards or DC
        blocker. A NaN input returns NaN and leaves the stage untouched. */
    double processCore (double volts) noexcept
    {
        // A NaN would otherwise settle in the slew state for good.
        if (std::isnan (volts))
            return volts;

        const double c = slewAndClamp (volts, slewState, slewPerSample);
        return c + deviationTo (c);
    }

private:
    static constexpr double voltsPerUnit = 3.472;
    static constexpr double unitsPerVolt = 0.28801843317972353; // 1 / 3.472
    static constexpr double antialiasingMinStep = 1e-4;
    static constexpr float flushLevel = 1e-25f;

    const OpAmpTable* table = nullptr;
    float slewPerSample = 0.0f;    // volts per sample
    float slewState = 0.0f;        // slew-limited voltage of the previous sample
    double previousInput = 0.0;    // clamped voltage of the previous sample
    double previousIntegral = 0.0; // the table's integral at previousInput
    bool dcBlock = false;
    float dcCoeff = 0.0f;
    float dcState = 0.0f;

    /** The slew limit and the clamp to the table's range of a sample that is
        not NaN: moves slew, the slew-limited voltage, and returns the clamped
        one. */
    static double slewAndClamp (double volts, float& slew, float limit) noexcept
    {
        double d = volts - slew;

        if (d > limit)
            d = limit;
        else if (d < -limit)
            d = -limit;

        const double u = slew + d;
        slew = static_cast<float> (u);

        constexpr double range = OpAmpTable::inputRange;
        return u > range ? range : (u < -range ? -range : u);
    }

    /** The deviation from a perfect follower on the move from the previous
        clamped voltage to c: its mean over the move, or for a short move its
        value at the midpoint. c becomes the previous voltage. */
    double deviationTo (double c) noexcept
    {
        // The integral at c is kept for the next sample, whose move starts there.
        double e;
        if (std::abs (c - previousInput) > antialiasingMinStep)
        {
            const double integral = table->lookup (c, table->integral);
            e = (integral - previousIntegral) / (c - previousInput);
            previousIntegral = integral;
        }
        else
        {
            e = table->lookup ((previousInput + c) * 0.5, table->table);
            if (c != previousInput)
                previousIntegral = table->lookup (c, table->integral);
        }

        previousInput = c;
        return e;
    }

    /** Scales the core's result back to sample units, with the guards, the DC
        blocker (state is its state) and the flush of tiny values. */
    float finish (double volts, float& state) const noexcept
    {
        double y = volts * unitsPerVolt;

        if (! std::isfinite (y))
            y = 0.0;

        auto r = static_cast<float> (y);

        if (dcBlock)
        {
            state = (r - state) * dcCoeff + state;
            r = r - state;
        }

        return std::abs (r) < flushLevel ? 0.0f : r;
    }
};

} // namespace norvwirn
