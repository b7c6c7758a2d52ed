/*
 * Runs a simulated circuit one transient step per audio sample. prepare builds the circuit, sets
 * the DC blocker's coefficient, lets the circuit settle at zero input and stores the output's rest
 * voltage. processSample scales the input onto the source, steps, subtracts the rest voltage and
 * can high-pass the result. WirnVca supplies a differential transistor pair as the circuit.
 */
#include "circuit/CircuitStage.h"

#include "circuit/Elements.h"
#include "circuit/Transistors.h"

#include <memory>

namespace norvwirn
{

namespace
{
    constexpr double twoPiTimesDcCorner = 31.4159265358979; // 2 pi x 5 Hz
    constexpr double settlingSeconds = 0.08;
} // namespace

void CircuitStage::prepare (double sampleRate)
{
    build (sampleRate);
    // Reset so values from an earlier preparation do not carry over.
    dcState = 0.0;
    restOutput = 0.0;

    const double b = twoPiTimesDcCorner / sampleRate;
    // At 48000 Hz, b is about 0.000654 and dcCoeff about 0.000654, a one-pole smoother.
    dcCoeff = b / (b + 1.0);

    // Truncated: 48000 Hz gives 3840 settling steps.
    const auto settlingSteps = static_cast<int> (sampleRate * settlingSeconds);
    for (int i = 0; i < settlingSteps; ++i)
        stepWithInput (0.0);

    // Subtracted from every later output so silence maps to 0.
    restOutput = circuit.nodeVoltage (outputNode);
    dcState = 0.0;
}

double CircuitStage::processSample (double x)
{
    const double v = stepWithInput ((x * inputScale) * inputGain) - restOutput;

    if (! dcBlock)
        return v;

    // dcState follows v slowly; for a constant v = 1 it reaches dcCoeff after one sample, and v
    // minus it is the high-passed output.
    dcState = (v - dcState) * dcCoeff + dcState;
    return v - dcState;
}

double CircuitStage::stepWithInput (double volts)
{
    // A sourceIndex of -1 is ignored by setSourceValue, so the input then has no effect.
    circuit.setSourceValue (sourceIndex, volts);
    circuit.step();
    return circuit.nodeVoltage (outputNode);
}

void WirnVca::build (double sampleRate)
{
    // Move-assigning a fresh circuit discards the nodes and elements of any earlier build.
    circuit = wirn::Circuit();

    const int vp = circuit.addNode ("vp");
    const int vn = circuit.addNode ("vn");
    const int in = circuit.addNode ("in");
    const int c1 = circuit.addNode ("c1");
    const int c2 = circuit.addNode ("c2");
    const int tail = circuit.addNode ("tail");

    constexpr double betaF = 400.0, betaR = 1.0, VA = 110.0;

    circuit.addComponent (std::make_unique<wirn::VoltageSource> ("Vp", vp, 0, 15.0));
    circuit.addComponent (std::make_unique<wirn::VoltageSource> ("Vn", vn, 0, -15.0));
    circuit.addComponent (std::make_unique<wirn::VoltageSource> ("Vsig", in, 0, 0.0));
    circuit.addComponent (std::make_unique<wirn::Resistor> ("Rc1", vp, c1, 6810.0));
    circuit.addComponent (std::make_unique<wirn::Resistor> ("Rc2", vp, c2, 6810.0));
    circuit.addComponent (std::make_unique<wirn::Resistor> ("Rtail", tail, vn, 13000.0));
    circuit.addComponent (std::make_unique<wirn::Resistor> ("Rb2", c2, 0, 1e9));
    circuit.addComponent (std::make_unique<wirn::NPN_BJT> ("Q1", in, c1, tail, 1e-15, betaF, betaR, VA));
    circuit.addComponent (std::make_unique<wirn::NPN_BJT> ("Q2", 0, c2, tail, 1.02e-15, betaF, betaR, VA));

    // prepare must come first, because the operating point needs the sized system.
    circuit.prepare (sampleRate);
    circuit.solveOperatingPoint();

    // Vsig was added third, so this is 2; c1 was the fourth node, so outputNode is 4.
    sourceIndex = circuit.findComponent ("Vsig");
    outputNode = circuit.findNode ("c1");
    inputScale = 0.0009;
    makeupGain = -15.782828282828284; // -1 / (0.0009 x 70.4)
    outputScale = makeupGain;
    dcBlock = true;
}

} // namespace norvwirn
