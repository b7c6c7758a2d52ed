/*
 * Binds a stage to its table and resets the slew, antiderivative and DC-blocker state, deriving
 * per-sample coefficients from the sample rate.
 */
#include "circuit/OpAmpStage.h"

namespace norvwirn
{

namespace
{
    constexpr double slewVoltsPerSecond = 1.3e7;
    constexpr double twoPiTimesDcCorner = 56.54866776461622; // 2 pi x 9 Hz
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
    previousIntegral = table->lookup (previousInput, table->integral);
    dcBlock = dcBlockOn;
    // One-pole coefficient b / (b + 1) with b = 2π·9 Hz / rate: at 48 kHz, b ≈ 0.0011781 and
    // dcCoeff ≈ 0.0011767.
    const double b = twoPiTimesDcCorner / sampleRate;
    dcCoeff = static_cast<float> (b / (b + 1.0));
    dcState = 0.0f;
}

} // namespace norvwirn
