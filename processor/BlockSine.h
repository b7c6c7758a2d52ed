#pragma once

// Sines of many angles at once. Each is evaluated in double precision, within
// a few double-precision ulps of the exact sine, and only then rounded to
// float: the float nearest the exact sine but in the rarest ties, as from the
// library's sine. The loop has no branches and runs on vector registers, so a
// block of sines costs a fraction of one library call per angle.
namespace blocksine
{

// Largest |angle| (radians) taken; beyond it the reduction loses precision.
constexpr float maxAngle = 64.0f;

// sines[i] = sin(angles[i]) for 0 <= i < n; |angles[i]| <= maxAngle, finite.
void sinesOf(const float* angles, float* sines, int n) noexcept;

} // namespace blocksine
