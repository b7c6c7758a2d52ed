#pragma once

#include "strip/ParameterSnapshot.h"

#include <algorithm>
#include <cmath>

// The decibel-domain arithmetic of the compressor and the gate/expander. The
// detector states live in the channel strip; these functions are the pure
// parts of one dynamics step.
namespace dynamics
{
// A set compressor release of this or more selects the automatic release.
constexpr float automaticReleaseFromMs = 2900.0f;

// How far a pulled threshold switch lowers the compressor's and the gate's
// thresholds, in dB.
constexpr float compThresholdPullDb = 20.0f;
constexpr float gateThresholdPullDb = 30.0f;

// Gain change (dB) per dB above the threshold for a compression ratio.
inline float compressorSlope (float ratio)
{
    return -(1.0f - 1.0f / ratio);
}

// Static compressor curve with a 6 dB soft knee: the gain (dB, not above 0) for
// a level overDb above the threshold, at the slope of the ratio.
inline float compressorGainDb (float overDb, float slope)
{
    if (overDb <= -3.0f)
        return 0.0f;
    if (overDb >= 3.0f)
        return slope * overDb;
    const float x = overDb + 3.0f;
    return slope * (x * x) / 12.0f;
}

// Programme-dependent attack (ms) of the normal compressor attack: 7 ms while
// the fast follower does not lead the smoothed level, down to 1 ms at a lead
// of 12 dB or more.
inline float compressorAttackMs (float followerLeadDb)
{
    return 7.0f - 6.0f * std::min (1.0f, std::max (0.0f, followerLeadDb) / 12.0f);
}

// Automatic release (ms) for the present gain reduction: 60 ms at none, 400 ms
// at 6 dB, 2400 ms at 12 dB or more.
inline float autoReleaseMs (float gainDb)
{
    const float depth = std::min (1.0f, std::fabs (gainDb) / 12.0f);
    return depth < 0.5f ? 60.0f + 680.0f * depth : 400.0f + 4000.0f * (depth - 0.5f);
}

// Gain the gate or expander heads for (dB, not above 0).
//   open/closed: the gate state; closeThresholdDb: level below which it closes;
//   invert: duck while open instead of attenuating while closed.
inline float gateTargetDb (GateMode mode, bool open, bool invert, float levelDb, float closeThresholdDb, float rangeDb)
{
    if (invert)
        return open ? -rangeDb : 0.0f;
    if (open)
        return 0.0f;
    if (mode == GateMode::gate)
        return -rangeDb;
    // Expander: 1 dB of attenuation per dB below the close threshold, limited to the range.
    return std::min (0.0f, std::max (levelDb - closeThresholdDb, -rangeDb));
}
} // namespace dynamics
