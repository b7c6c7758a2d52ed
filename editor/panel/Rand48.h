#pragma once

#include <cstdint>

namespace norvsum
{
// The 48-bit linear congruential generator of the POSIX drand48 family, with
// its state set directly (no seed scrambling), so that the same start gives the
// same draws in every process and on every platform.
class Rand48
{
public:
    explicit Rand48 (std::uint64_t initialState) noexcept;

    // Advances the state once and returns a draw in [-0.5, 0.5), computed in
    // single precision from the top 32 bits of the new state.
    float nextDraw() noexcept;

private:
    std::uint64_t state;
};
}
