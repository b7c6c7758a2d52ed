/*
 * Stamps a bipolar transistor into the circuit matrices. stamp adds the fixed junction
 * capacitances. The NPN and PNP stampNonlinear call stampLinearisation with polarity +1 or -1. It
 * evaluates the Ebers-Moll currents at the current iterate and adds their slopes to Gnl, their
 * constant remainder to iNl and the diffusion capacitance to Cnl. Node numbers below 1 are ground:
 * they read 0 V and get no row, while node n is row and column n - 1.
 */
#include "circuit/Transistors.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wirn
{

namespace
{
    constexpr double thermalVoltage = 0.02585; // volts

    // The Early factor's divisor never falls below this, so it never exceeds 10.
    constexpr double minEarlyDivisor = 0.1;

    // e^a. Below -746 the result is 0 (e^-745.2 is half the smallest subnormal);
    // a reverse-biased junction lands there at every step, and answering it here
    // skips the maths library's slow underflow path.
    double junctionExp (double a)
    {
        return a < -746.0 ? 0.0 : std::exp (a);
    }
} // namespace

BipolarTransistor::BipolarTransistor (std::string name, int b, int c, int e, double is,
                                      double bf, double br, double va, double cbe,
                                      double cbc, double tf, double vmax)
    : Component (std::move (name)), base (b), collector (c), emitter (e), Is (is), betaF (bf),
      betaR (br), VA (va), cBE (cbe), cBC (cbc), tauF (tf), vMax (vmax)
{
}

void BipolarTransistor::stamp (StampContext& context, double)
{
    // Without a C matrix the fixed capacitances are skipped altogether.
    if (context.C == nullptr)
        return;
    if (cBE > 0.0)
        stampConductance (*context.C, base, emitter, cBE);
    if (cBC > 0.0)
        stampConductance (*context.C, base, collector, cBC);
}

void BipolarTransistor::stampLinearisation (StampContext& context, double polarity) const
{
    const std::vector<double>& x = *context.x;
    const auto terminalVoltage = [&x, polarity] (int node)
    {
        return node >= 1 ? polarity * x[node - 1] : 0.0;
    };

    const double vb = terminalVoltage (base);
    const double vc = terminalVoltage (collector);
    const double ve = terminalVoltage (emitter);
    // Only forward bias is limited. With the default vMax of 0.75 V the exponent is at most 0.75 /
    // 0.02585, about 29, so eF stays near 4e12. Any reverse voltage passes to junctionExp
    // unchanged.
    const double vbe = std::min (vb - ve, vMax);
    const double vbc = std::min (vb - vc, vMax);

    const double eF = junctionExp (vbe / thermalVoltage);
    const double eR = junctionExp (vbc / thermalVoltage);
    const double iF = Is * (eF - 1.0);
    const double iR = Is * (eR - 1.0);
    const double gF = Is * eF / thermalVoltage;
    const double gR = Is * eR / thermalVoltage;

    // The Early factor's own dependence on vbc is left out of the slopes.
    const double w = 1.0 / std::max (minEarlyDivisor, 1.0 - vbc / VA);

    // Terminal currents into the device and their slopes with respect to vbe
    // (j) and vbc (k).
    const double iB = iF / betaF + iR / betaR;
    const double iC = (iF - iR) / w - iR / betaR;
    const double iE = -(iB + iC);
    const double jB = gF / betaF;
    const double kB = gR / betaR;
    const double jC = gF / w;
    const double kC = -gR / w - gR / betaR;
    const double jE = -(gF / w + gF / betaF);
    // The emitter slopes are minus the sums of the base and collector slopes, and kE works out to
    // gR / w. So the three terminal currents and their slopes each sum to zero.
    const double kE = -(gR / betaR + kC);

    if (tauF > 0.0)
        stampConductance (*context.Cnl, base, emitter, tauF * gF);

    Matrix& gnl = *context.Gnl;
    std::vector<double>& iNl = *context.iNl;
    const auto stampTerminal = [&] (int node, double i, double j, double k)
    {
        if (node < 1)
            return;
        const int r = node - 1;
        // vbe and vbc both rise with the base voltage, so the base column gets j + k, while the
        // collector enters only vbc and the emitter only vbe. Polarity mirrors both voltage and
        // current, so these conductances carry no sign.
        if (base >= 1)
            gnl (r, base - 1) += j + k;
        if (collector >= 1)
            gnl (r, collector - 1) -= k;
        if (emitter >= 1)
            gnl (r, emitter - 1) -= j;
        // The companion source is the current at the iterate less its linear part. It is taken at
        // the limited vbe and vbc so that it matches the slopes above, and polarity mirrors it for
        // a PNP.
        iNl[r] -= polarity * (i - j * vbe - k * vbc);
    };
    stampTerminal (base, iB, jB, kB);
    stampTerminal (collector, iC, jC, kC);
    stampTerminal (emitter, iE, jE, kE);
}

NPN_BJT::NPN_BJT (std::string name, int base, int collector, int emitter, double Is,
                  double betaF, double betaR, double VA, double cBE, double cBC, double tauF,
                  double vMax)
    : BipolarTransistor (std::move (name), base, collector, emitter, Is, betaF, betaR, VA, cBE,
                         cBC, tauF, vMax)
{
}

void NPN_BJT::stampNonlinear (StampContext& context)
{
    stampLinearisation (context, 1.0);
}

PNP_BJT::PNP_BJT (std::string name, int base, int collector, int emitter, double Is,
                  double betaF, double betaR, double VA, double cBE, double cBC, double tauF,
                  double vMax)
    : BipolarTransistor (std::move (name), base, collector, emitter, Is, betaF, betaR, VA, cBE,
                         cBC, tauF, vMax)
{
}

void PNP_BJT::stampNonlinear (StampContext& context)
{
    stampLinearisation (context, -1.0);
}

} // namespace wirn
