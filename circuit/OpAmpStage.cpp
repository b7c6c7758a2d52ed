#include "circuit/OpAmpStage.h"

#include <cmath>

namespace norvwirn
{

namespace
{
constexpr double voltsPerUnit = 3.472;
constexpr double unitsPerVolt = 0.28801843317972353; // 1 / 3.472
constexpr double slewVoltsPerSecond = 1.3e7;
constexpr double twoPiTimesDcCorner = 56.54866776461622; // 2 pi x 9 Hz
constexpr double antialiasingMinStep = 1e-4;
constexpr float flushLevel = 1e-25f;
} // namespace

void OpAmpStage::prepare (double sampleRate, bool dcBlockOn, double supplyVolts)
{
    prepare (sampleRate, dcBlockOn, OpAmpTable::forSupply (supplyVolts));
}

void OpAmpStage::prepare (double sampleRate, bool dcBlockOn, const OpAmpTable& tableToUse)
{
    table = &tableToUse;
    slewPerSample = static_cast<float> (slewVoltsPerSecond / sampleRate);
    slewState = 0.0f;
    previousInput = 0.0;
    dcBlock = dcBlockOn;
    const double b = twoPiTimesDcCorner / sampleRate;
    dcCoeff = static_cast<float> (b / (b + 1.0));
    dcState = 0.0f;
}

float OpAmpStage::processSample (float x) noexcept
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

double OpAmpStage::processCore (double volts) noexcept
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

    double e;
    if (std::abs (c - previousInput) > antialiasingMinStep)
        e = (table->lookup (c, table->integral) - table->lookup (previousInput, table->integral)) / (c - previousInput);
    else
        e = table->lookup ((previousInput + c) * 0.5, table->table);

    previousInput = c;
    return c + e;
}

} // namespace norvwirn
