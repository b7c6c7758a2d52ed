#include "strip/ChannelStrip.h"

#include "strip/BlockMath.h"
#include "strip/Levels.h"

#include <algorithm>
#include <cmath>

// The dynamics' sections: the detector's levels before the dynamics step (the
// compressor, the gate/expander, the stereo link and the automatic make-up, in
// ChannelStripSampleSteps.h), the VCA with its colour and the make-up gain after it.

namespace
{
// The dynamics' fixed times, ms.
constexpr float fastAttackMs = 0.1f;     // the follower's attack, the fast compressor and gate attacks
constexpr float followReleaseMs = 60.0f; // the follower's release
constexpr float gateAttackMs = 1.0f;     // the gate's normal attack
constexpr float gateDetectReleaseMs = 32.0f;
constexpr float shortestReleaseMs = 0.05f; // the set releases are never shorter

// The detector's floor, so silence reads as a level in decibels.
constexpr float detectorFloor = 1e-7f;

// Steps of the VCA's input below this use the colour table at their midpoint
// instead of the antiderivatives, whose difference quotient would lose precision.
constexpr double vcaSmallestAntialiasedStep = 1e-4;

// Scales each sample by the gain of its decibel value (n <= ChannelStrip::maxRunLength).
void applyDecibels (float* x, const float* decibels, int n)
{
    float gains[ChannelStrip::maxRunLength];
    blockmath::gainsOf (decibels, gains, n);
    for (int i = 0; i < n; ++i)
        x[i] = x[i] * gains[i];
}
} // namespace

void ChannelStrip::updateDynamicsCoeffs()
{
    const double perMs = samplesPerMs();
    const auto coeff = [perMs] (float timeMs)
    { return levels::onePoleCoefficient (timeMs, perMs); };

    DynamicsCoeffs& k = dynamicsCoeffs;
    k.fastAttack = coeff (fastAttackMs);
    k.followRelease = coeff (followReleaseMs);
    k.compRelease = coeff (std::max (compReleaseMs, shortestReleaseMs));
    k.gateAttack = coeff (gateFast ? fastAttackMs : gateAttackMs);
    k.gateDetectRelease = coeff (gateDetectReleaseMs);
    k.gateRelease = coeff (std::max (gateReleaseMs, shortestReleaseMs));
}

void ChannelStrip::detectorLevels (float* detector, int n)
{
    if (! dynamicsOn())
        return;

    // A non-finite detector sample reads as silence, so it cannot poison the
    // detector states.
    for (int i = 0; i < n; ++i)
        detector[i] = std::max (detectorFloor, std::isfinite (detector[i]) ? std::fabs (detector[i]) : 0.0f);
    blockmath::decibelsOf (detector, detector, n);
}

void ChannelStrip::applyDynamics (float* x, const float* vcaDb, const float* makeupDb, int n)
{
    // 0 dB is a gain of exactly 1, which leaves every sample as it is.
    applyDecibels (x, vcaDb, n);
    for (int i = 0; i < n; ++i)
        x[i] = applyVcaColour (x[i], vcaDb[i]);
    applyMakeup (x, makeupDb, n);
}

float ChannelStrip::applyVcaColour (float x, float gainDb)
{
    // The VCA's departure from a perfect gain element, blended between the two
    // measured reductions around the present one, with antiderivative
    // antialiasing across the step from the previous sample.
    const norvwirn::VcaTableSet& vca = *vcaTables;
    const auto& levelsDb = vca.levelsDb;
    const double input = x;
    const double v = std::isnan (input) ? 0.0 : std::clamp (input, -vca.inputRange, vca.inputRange);

    const double reduction = std::min (levelsDb.back(), std::fabs (static_cast<double> (gainDb)));
    std::size_t i = 0;
    while (i + 2 < levelsDb.size() && reduction > levelsDb[i + 1])
        ++i;
    const double width = levelsDb[i + 1] - levelsDb[i];
    const double weight = width > 1e-9 ? (reduction - levelsDb[i]) / width : 0.0;

    // Table i blended towards table i + 1; the second lookup is skipped at
    // weight 0, where it would not change the result.
    const auto blend = [&] (double z, const auto& curves)
    {
        const double lower = vca.lookup (z, curves[i]);
        return weight == 0.0 ? lower : lower + weight * (vca.lookup (z, curves[i + 1]) - lower);
    };

    double deviation;
    if (std::fabs (v - vcaPrevInput) > vcaSmallestAntialiasedStep)
        deviation = (blend (v, vca.integrals) - blend (vcaPrevInput, vca.integrals)) / (v - vcaPrevInput);
    else
        deviation = blend ((v + vcaPrevInput) * 0.5, vca.tables);

    const double y = deviation + input;
    vcaPrevInput = v;
    return std::isfinite (y) ? static_cast<float> (y) : 0.0f;
}

void ChannelStrip::applyMakeup (float* x, const float* makeupDb, int n)
{
    if (! compOn)
        return;
    if (! compAuto)
    {
        for (int i = 0; i < n; ++i)
            x[i] = x[i] * makeupGain;
        return;
    }

    applyDecibels (x, makeupDb, n);
}
