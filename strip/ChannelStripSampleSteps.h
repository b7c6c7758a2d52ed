#pragma once

#include "strip/ChannelStrip.h"
#include "strip/Levels.h"

#include <algorithm>
#include <cmath>

// The two steps the run scheduler takes sample by sample, the microphone
// transformer's and the dynamics', defined inline so that the scheduler runs
// their long chains side by side without a call between them. Only the
// scheduler (ChannelStrip.cpp) includes this file.

namespace samplesteps
{
// Tiny transformer outputs become exact silence rather than denormals.
constexpr float flushBelow = 1e-25f;

// The gate's hysteresis is never smaller.
constexpr float smallestHysteresisDb = 1.0f;

// One-pole coefficient, per sample, of the automatic make-up.
constexpr float autoMakeupCoeff = 6e-4f;
} // namespace samplesteps

inline float ChannelStrip::processMicTransformer (float x)
{
    float t = transformer.processSample (x);
    if (! std::isfinite (t))
    {
        transformer.reset();
        t = std::isfinite (x) ? x : 0.0f;
    }
    if (std::fabs (t) < samplesteps::flushBelow)
        t = 0.0f;
    micBandState += (t - micBandState) * micBandCoeff;
    return micBandState;
}

inline ChannelStrip::DynamicsGains ChannelStrip::processDynamics (float levelDb)
{
    float totalDb = 0.0f;
    if (dynamicsOn())
    {
        const float compDb = compOn ? compressorStep (levelDb) : 0.0f;
        const float gateDb = gateMode != GateMode::off ? gateStep (levelDb) : 0.0f;
        gateGainDb = gateDb;
        compGainDb = compDb;
        totalDb = gateDb + compDb;
    }
    return linkAndMakeup (totalDb);
}

inline float ChannelStrip::compressorStep (float levelDb)
{
    using namespace dynamics;
    const DynamicsCoeffs& k = dynamicsCoeffs;
    compFollowDb += (levelDb > compFollowDb ? k.fastAttack : k.followRelease) * (levelDb - compFollowDb);

    // Only the programme-dependent attack and the automatic release need a
    // coefficient of their own in every sample.
    float coeff;
    if (levelDb > compLevelDb)
        coeff = compFast ? k.fastAttack : levels::onePoleCoefficient (compressorAttackMs (compFollowDb - compLevelDb), samplesPerMs());
    else if (compReleaseMs >= automaticReleaseFromMs)
        coeff = levels::onePoleCoefficient (autoReleaseMs (compGainDb), samplesPerMs());
    else
        coeff = k.compRelease;
    compLevelDb += coeff * (levelDb - compLevelDb);

    return compressorGainDb (compLevelDb - compThresholdDb, compSlope);
}

inline float ChannelStrip::gateStep (float levelDb)
{
    const DynamicsCoeffs& k = dynamicsCoeffs;
    gateLevelDb += (levelDb > gateLevelDb ? k.gateAttack : k.gateDetectRelease) * (levelDb - gateLevelDb);

    const float closeThresholdDb = gateThresholdDb - std::max (gateHystDb, samplesteps::smallestHysteresisDb);
    if (gateLevelDb > gateThresholdDb)
        gateOpen = true;
    else if (gateLevelDb < closeThresholdDb)
        gateOpen = false;

    const float targetDb = dynamics::gateTargetDb (gateMode, gateOpen, gateInv, gateLevelDb, closeThresholdDb, gateRangeDb);
    gateGainState += (targetDb > gateGainState ? k.gateAttack : k.gateRelease) * (targetDb - gateGainState);
    return gateGainState;
}

inline ChannelStrip::DynamicsGains ChannelStrip::linkAndMakeup (float totalDb)
{
    // Stereo link: both strips apply the larger reduction of the pair, for the
    // compressor and the gate separately.
    float compDb = compReductionDb();
    if (linked && partner != nullptr)
    {
        compDb = std::min (partner->compReductionDb(), compDb);
        totalDb = std::min (partner->gateReductionDb(), gateReductionDb()) + compDb;
    }

    // The automatic make-up follows the linked compressor reduction slowly.
    float makeup = 0.0f;
    if (! compOn)
        autoMakeupDb = 0.0f;
    else if (compAuto)
    {
        autoMakeupDb += (-compDb - autoMakeupDb) * samplesteps::autoMakeupCoeff;
        makeup = autoMakeupDb + makeupDb;
    }
    return { totalDb, makeup };
}
