#pragma once

#include "circuit/Circuit.h"

namespace norvwirn
{

// The transistor-level two-stage op-amp of the op-amp stages, wired as a
// unity-gain follower and supplied from +supplyVolts and -supplyVolts: a
// degenerated NPN differential pair with a PNP current-mirror load, a PNP
// common-emitter second stage with a Miller capacitor, and a 100 kOhm load.
// The input is the voltage source "Vsig" (0 V; drive it through its
// per-sample source value) and the output is node "out". Not yet prepared.
wirn::Circuit makeOpAmpFollowerCircuit (double supplyVolts);

} // namespace norvwirn
