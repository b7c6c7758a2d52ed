#pragma once

#include "circuit/Circuit.h"

namespace norvwirn
{

/** A simulated circuit run as a per-sample stage: the input drives one voltage
    source, each sample is one transient step of the simulator, and the output
    is the voltage of one node relative to its value at rest, optionally freed
    of DC by a 5 Hz blocker. A derived class supplies the circuit in build.

    Far too costly for the audio thread: stages of this kind are run only
    while shared tables are built.
*/
class CircuitStage
{
public:
    virtual ~CircuitStage() = default;

    /** Builds the circuit afresh, then settles it for 80 ms at zero input
        and records the output node's rest voltage. */
    void prepare (double sampleRate);

    /** One input sample in, one output sample out, before outputScale,
        which the owner applies. Not guarded: the owner checks the result. */
    double processSample (double x);

    /** The circuit being simulated, for inspection. */
    const wirn::Circuit& getCircuit() const noexcept { return circuit; }

    double outputScale = 1.0; // factor the owner applies to the output; set by build
    double inputGain = 1.0;   // further input factor set by the owner
    bool dcBlock = false;     // 5 Hz DC blocker on the output; set by build

protected:
    /** Must create the circuit from scratch, prepare it for sampleRate and set
        sourceIndex, outputNode, inputScale, outputScale and dcBlock. */
    virtual void build (double sampleRate) = 0;

    wirn::Circuit circuit;
    int sourceIndex = -1;    // component index of the input voltage source
    int outputNode = 0;      // node whose voltage is the output
    double inputScale = 1.0; // source volts per unit of input

private:
    double stepWithInput (double volts);

    double restOutput = 0.0;
    double dcState = 0.0;
    double dcCoeff = 0.0;
};

/** A transistor long-tailed-pair VCA: the input drives the base of one
    transistor against the grounded base of its partner, and the output is
    taken at the first collector, so it moves opposite to the input; the
    negative make-up gain turns it back. The pair is left 2 % unbalanced. */
class WirnVca : public CircuitStage
{
public:
    /** Drive added per dB of gain reduction by the VCA table sweeps. */
    static constexpr double drivePerDb = 0.06;

    /** Output factor that restores unity gain; set by build. */
    double makeupGain = 1.0;

protected:
    void build (double sampleRate) override;
};

} // namespace norvwirn
