#include "editor/panel/Rand48.h"

#include <algorithm>

namespace norvsum
{
namespace
{
    constexpr std::uint64_t multiplier = 0x5DEECE66Dull;
    constexpr std::uint64_t increment = 11;
    constexpr std::uint64_t stateMask = (std::uint64_t { 1 } << 48) - 1;

    // The float nearest 0.9999999: the top 32 bits near 2^32 round up to 1.0
    // as a float, and a draw must stay below +0.5.
    constexpr float largestUnit = 0.99999988f;
}

Rand48::Rand48 (std::uint64_t initialState) noexcept
    : state (initialState & stateMask)
{
}

float Rand48::nextDraw() noexcept
{
    // Unsigned 64-bit arithmetic wraps modulo 2^64, so masking afterwards
    // gives the product modulo 2^48.
    state = (state * multiplier + increment) & stateMask;
    const auto topBits = static_cast<std::uint32_t> (state >> 16);
    const auto unit = static_cast<float> (topBits) * 0x1p-32f;
    return std::min (unit, largestUnit) - 0.5f;
}
}
