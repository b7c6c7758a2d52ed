#pragma once

#include "circuit/OpAmpTable.h"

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
    float processSample (float x) noexcept;

    /** Slew limit, clamp and table, in volts, without scaling, guards or DC
        blocker. A NaN input returns NaN and leaves the stage untouched. */
    double processCore (double volts) noexcept;

private:
    const OpAmpTable* table = nullptr;
    float slewPerSample = 0.0f; // volts per sample
    float slewState = 0.0f;     // slew-limited voltage of the previous sample
    double previousInput = 0.0; // clamped voltage of the previous sample
    bool dcBlock = false;
    float dcCoeff = 0.0f;
    float dcState = 0.0f;
};

} // namespace norvwirn
