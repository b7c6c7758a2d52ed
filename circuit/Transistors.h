#pragma once

#include "circuit/Component.h"

#include <string>

namespace wirn
{

// A bipolar transistor: Ebers-Moll transport model with Early effect, fixed
// junction capacitances, diffusion capacitance from the forward transit time,
// and junction voltages limited to vMax before the exponentials. NPN_BJT and
// PNP_BJT share the model; the PNP runs it on mirrored voltages.
class BipolarTransistor : public Component
{
public:
    bool isNonlinear() const override { return true; }

    // Junction capacitances into C.
    void stamp (StampContext& context, double time) override;

    const int base;
    const int collector;
    const int emitter;
    const double Is;    // saturation current, amperes
    const double betaF; // forward current gain
    const double betaR; // reverse current gain
    const double VA;    // Early voltage, volts
    const double cBE;   // base-emitter capacitance, farads
    const double cBC;   // base-collector capacitance, farads
    const double tauF;  // forward transit time, seconds
    const double vMax;  // limit of the junction voltages, volts

protected:
    BipolarTransistor (std::string name, int base, int collector, int emitter, double Is,
                       double betaF, double betaR, double VA, double cBE, double cBC,
                       double tauF, double vMax);

    // Newton linearisation at the context's iterate; polarity is +1 for an
    // NPN and -1 for a PNP, whose voltages and currents are mirrored.
    void stampLinearisation (StampContext& context, double polarity) const;
};

class NPN_BJT : public BipolarTransistor
{
public:
    NPN_BJT (std::string name, int base, int collector, int emitter, double Is, double betaF,
             double betaR, double VA, double cBE = 0.0, double cBC = 0.0, double tauF = 0.0,
             double vMax = 0.75);

    void stampNonlinear (StampContext& context) override;
};

class PNP_BJT : public BipolarTransistor
{
public:
    PNP_BJT (std::string name, int base, int collector, int emitter, double Is, double betaF,
             double betaR, double VA, double cBE = 0.0, double cBC = 0.0, double tauF = 0.0,
             double vMax = 0.75);

    void stampNonlinear (StampContext& context) override;
};

} // namespace wirn
