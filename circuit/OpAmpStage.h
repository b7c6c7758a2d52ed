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
        double y = processCore (static_cast<double> (x) * voltsPerUnit) * unitsPerVolt;

        if (! std::isfinite (y))
            y = 0.0;

        auto r = static_cast<float> (y);

        if (dcBlock)
        {
            dcState = (r - dcState) * dcCoeff + dcState;
            r = r - dcState;
        }

        return std::abs (r) < flushLevel ? 0.0f : r;
    }

    /** Slew limit, clamp and table, in volts, without scaling, guards or DC
        blocker. A NaN input returns NaN and leaves the stage untouched. */
    double processCore (double volts) noexcept
    {
        // A NaN would otherwise settle in the slew state for good.
        if (std::isnan (volts))
            return volts;

        double d = volts - slewState;

        if (d > slewPerSample)
            d = slewPerSample;
        else if (d < -slewPerSample)
            d = -slewPerSample;

        const double u = slewState + d;
        slewState = static_cast<float> (u);

        const double range = table->inputRange;
        const double c = u > range ? range : (u < -range ? -range : u);

        // The integral at c is kept for the next sample, whose step starts there.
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
        return c + e;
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
};

} // namespace norvwirn
