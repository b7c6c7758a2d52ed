#include "circuit/TransformerModel.h"

#include "circuit/TanhFromExp.h"

#include <algorithm>
#include <cmath>

namespace norvwirn
{

namespace
{
    constexpr float seriesLimit = 0.05f;
} // namespace

void TransformerModel::prepare (double sampleRate) noexcept
{
    leakCoeff = static_cast<float> (6.28318530717958 * leakHz / sampleRate);
    gainCoeff = static_cast<float> (gainHz / sampleRate);
    products = { Ms / (a * 3.0f), a * 15.0f, Ms / a, Ms * a, alpha * c, 0.01f * k, 1.0f - c, p * A, p * w };
    reset();
}

void TransformerModel::reset() noexcept
{
    H = 0.0f;
    M = 0.0f;
    previousH = 0.0f;
}

float TransformerModel::processSample (float x) noexcept
{
    H = x * gainCoeff - H * leakCoeff + H;

    const float dH = H - previousH;
    const float direction = dH >= 0.0f ? 1.0f : -1.0f;

    const float He = M * alpha + H;
    const float z = He / a;

    // coth z - 1/z cancels badly in single precision for small z (at |z| near
    // 1e-5 the slope comes out wrong by orders of magnitude and throws M to
    // saturation), so small fields take the series z/3 - z^3/45, whose next
    // term is below float resolution there.
    float Man, dMan;
    if (std::abs (z) < seriesLimit)
    {
        const float zz = z * z;
        Man = Ms * (z / 3.0f - z * zz / 45.0f);
        dMan = products.msOver3a - Ms * zz / products.a15;
    }
    else
    {
        const float inverseTanh = 1.0f / static_cast<float> (tanhFromExp (z));
        Man = (inverseTanh - 1.0f / z) * Ms;
        dMan = (1.0f - inverseTanh * inverseTanh) * products.msOverA + products.msTimesA / (He * He);
    }

    float r = k * direction - alpha * (Man - M);
    if (std::abs (r) < products.minimumPinning)
        r = r >= 0.0f ? products.minimumPinning : -products.minimumPinning;

    float u = 1.0f - products.alphaC * dMan;
    if (std::abs (u) < 1e-6f)
        u = u >= 0.0f ? 1e-6f : -1e-6f;

    const float slope = (c * dMan + products.irreversible * (Man - M) / r) / u;
    M = std::max (0.0f, slope) * dH + M;
    M = M < -Ms ? -Ms : (M > Ms ? Ms : M);
    previousH = H;

    const float m = M / Ms;
    return x * (std::abs (m) * (products.pA * m) + (1.0f - products.pw * m * m));
}

} // namespace norvwirn
