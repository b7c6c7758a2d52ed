#pragma once

#include <array>
#include <cstddef>

/** The equaliser's 91-tap half-band-like low-pass at twice the host rate: the
    decimation filter itself and, doubled and split into even and odd taps, the
    two branches of the interpolator. Symmetric, centred on tap 45; the taps at
    even distance from the centre are small but not zero. */
namespace eqprototype
{

constexpr std::size_t length = 91;
constexpr std::size_t centre = 45;

namespace detail
{
    constexpr std::array<float, centre + 1> firstHalf {
        -9.95226874e-05f, 0.000223837545f, -7.16941431e-05f, -0.000241250367f,
        0.000139792886f, 0.000360048143f, -0.000262767862f, -0.00050758163f,
        0.000455793401f, 0.000692832808f, -0.000725587015f, -0.000910209259f,
        0.00109714945f, 0.00116480177f, -0.00158857182f, -0.00145221967f,
        0.00222816831f, 0.00177269615f, -0.00304328487f, -0.00212096632f,
        0.00407012878f, 0.00249329605f, -0.00534989452f, -0.00288265781f,
        0.00693693152f, 0.00328213419f, -0.00890185218f, -0.00368288718f,
        0.0113450577f, 0.00407612091f, -0.0144158686f, -0.00445235893f,
        0.0183539428f, 0.00480221445f, -0.023572119f, -0.00511631044f,
        0.0308530219f, 0.0053862487f, -0.0418810621f, -0.00560483057f,
        0.0610525943f, 0.00576540222f, -0.104519792f, -0.00586363394f,
        0.317778975f, 0.505896866f
    };

    constexpr std::array<float, length> mirrored() noexcept
    {
        std::array<float, length> taps {};
        for (std::size_t k = 0; k < length; ++k)
            taps[k] = firstHalf[k <= centre ? k : length - 1 - k];
        return taps;
    }
} // namespace detail

/** h[k], k = 0..90, with h[90 - k] = h[k]. */
constexpr std::array<float, length> taps = detail::mirrored();

} // namespace eqprototype
