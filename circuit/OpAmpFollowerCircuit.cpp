/*
 * Builds the follower netlist from nine named nodes, three voltage sources for the two rails and
 * the input, five bipolar transistors sharing one parameter set, resistors and one capacitor.
 * Small lambdas wrap component creation so that every transistor gets the same constants, and each
 * element is handed to the circuit through addComponent. Tying the base of Q1 to the output closes
 * the unity-gain feedback loop.
 */
#include "circuit/OpAmpFollowerCircuit.h"

#include "circuit/Elements.h"
#include "circuit/Transistors.h"

#include <memory>

namespace norvwirn
{

namespace
{
    // Every transistor of the op-amp shares these parameters; no junction or
    // diffusion capacitance.
    constexpr double saturationCurrent = 1e-15;
    constexpr double forwardGain = 300.0;
    constexpr double reverseGain = 1.0;
    constexpr double earlyVoltage = 80.0;
} // namespace

wirn::Circuit makeOpAmpFollowerCircuit (double supplyVolts)
{
    using namespace wirn;

    Circuit circuit;
    const int vp = circuit.addNode ("vp");
    const int vn = circuit.addNode ("vn");
    const int inp = circuit.addNode ("inp");
    const int c1 = circuit.addNode ("c1");
    const int o1 = circuit.addNode ("o1");
    const int out = circuit.addNode ("out");
    const int tail = circuit.addNode ("tail");
    const int e1 = circuit.addNode ("e1");
    const int e2 = circuit.addNode ("e2");
    // Node 0 is ground, which has no matrix row.
    constexpr int gnd = 0;

    const auto npn = [&circuit] (const char* name, int base, int collector, int emitter)
    {
        circuit.addComponent (std::make_unique<NPN_BJT> (name, base, collector, emitter,
                                                         saturationCurrent, forwardGain,
                                                         reverseGain, earlyVoltage));
    };
    const auto pnp = [&circuit] (const char* name, int base, int collector, int emitter)
    {
        circuit.addComponent (std::make_unique<PNP_BJT> (name, base, collector, emitter,
                                                         saturationCurrent, forwardGain,
                                                         reverseGain, earlyVoltage));
    };
    const auto resistor = [&circuit] (const char* name, int a, int b, double ohms)
    {
        circuit.addComponent (std::make_unique<Resistor> (name, a, b, ohms));
    };

    circuit.addComponent (std::make_unique<VoltageSource> ("Vp", vp, gnd, supplyVolts));
    circuit.addComponent (std::make_unique<VoltageSource> ("Vn", vn, gnd, -supplyVolts));
    // Vsig starts at 0 V; the signal enters through its per-sample source value.
    circuit.addComponent (std::make_unique<VoltageSource> ("Vsig", inp, gnd, 0.0));
    npn ("Q1", out, c1, e1);
    resistor ("Re1", e1, tail, 220.0);
    npn ("Q2", inp, o1, e2);
    resistor ("Re2", e2, tail, 220.0);
    resistor ("Rtail", tail, vn, 9000.0);
    // Q3's base is tied to its collector, so it acts as the diode-connected reference that Q4
    // mirrors.
    pnp ("Q3", c1, c1, vp);
    pnp ("Q4", c1, o1, vp);
    pnp ("Q5", o1, out, vp);
    resistor ("Rc2", out, vn, 15000.0);
    // The Miller capacitor spans the second stage, running from out to o1, which are the collector
    // and the base of Q5.
    circuit.addComponent (std::make_unique<Capacitor> ("Cmil", out, o1, 30e-12));
    resistor ("Rload", out, gnd, 100e3);
    return circuit;
}

} // namespace norvwirn
