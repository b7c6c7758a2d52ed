/*
 * Checks how resistors, capacitors, voltage sources and NPN/PNP transistors write into the
 * matrices of a circuit's equations. StampTarget owns zeroed matrices and vectors of one order and
 * hands out StampContext values that point at some of them, in the three shapes the tests use: a
 * linear pass into G, C and rhs, a per-sample pass into rhs alone, and a Newton pass into Gnl, Cnl
 * and iNl at the iterate x. Node 0 is ground and node k becomes variable k - 1. Transistor stamps
 * are compared with expectedNpn, a closed form of the transport model.
 */
#include "circuit/Elements.h"
#include "circuit/Transistors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using namespace wirn;

// Model parameters shared by the transistors built here and by expectedNpn; Vt is not passed to
// the devices, so the 1e-12 agreement with the closed form relies on their thermal voltage
// equalling it.
constexpr double Vt = 0.02585;
constexpr double Is = 1e-15;
constexpr double betaF = 300.0;
constexpr double betaR = 1.0;
constexpr double VA = 80.0;

// Matrices and vectors of an n-variable system and the contexts that point at
// them, as the circuit fills them for its passes.
struct StampTarget
{
    explicit StampTarget (int n)
        : G (n, n), C (n, n), Gnl (n, n), Cnl (n, n), rhs (n, 0.0), iNl (n, 0.0), x (n, 0.0)
    {
    }

    // Linear pass: only G, C and rhs are set, so an element must leave the Newton targets alone
    // because they stay null.
    StampContext linear (int numNodes)
    {
        StampContext context;
        context.G = &G;
        context.C = &C;
        context.rhs = &rhs;
        context.numNodes = numNodes;
        return context;
    }

    // Per-sample pass: only rhs is reachable, and sourceIndex with sourceValue carries one value
    // for this sample; the voltage-source cases below show index 3 adding it and index -1 adding
    // nothing.
    StampContext perSample (int numNodes, int index, double value)
    {
        StampContext context;
        context.rhs = &rhs;
        context.numNodes = numNodes;
        context.sourceIndex = index;
        context.sourceValue = value;
        context.perSample = true;
        return context;
    }

    // Newton pass: no node count is set; the device reads its terminal voltages from x and writes
    // its linearisation into Gnl, Cnl and iNl.
    StampContext newton()
    {
        StampContext context;
        context.Gnl = &Gnl;
        context.Cnl = &Cnl;
        context.iNl = &iNl;
        context.x = &x;
        return context;
    }

    Matrix G, C, Gnl, Cnl;
    std::vector<double> rhs, iNl, x;
};

// Counts entries that are exactly non-zero, so a test can prove an element wrote nowhere beyond
// the entries it checks.
int countNonZero (const Matrix& m)
{
    int count = 0;
    for (double v : m.data)
        count += v != 0.0;
    return count;
}

TEST (Elements, ResistorToGroundWritesOnlyItsOwnDiagonal)
{
    StampTarget t (4);
    StampContext context = t.linear (4);
    // Node 3 is variable 2 and node 0 has no variable, so the whole stamp is G(2,2) = 1/250.
    Resistor ("R", 3, 0, 250.0).stamp (context, 0.0);
    EXPECT_EQ (t.G (2, 2), 1.0 / 250.0);
    EXPECT_EQ (countNonZero (t.G), 1);
    EXPECT_EQ (countNonZero (t.C), 0);
}

TEST (Elements, TwoTerminalStampsAreSymmetric)
{
    StampTarget t (3);
    StampContext context = t.linear (3);
    Resistor ("R", 1, 3, 2.0).stamp (context, 0.0);
    Capacitor ("C", 3, 2, 1e-6).stamp (context, 0.0);

    // Nodes 1 and 3 are variables 0 and 2: +1/R on both diagonals and -1/R across, with 1/2 = 0.5.
    EXPECT_EQ (t.G (0, 0), 0.5);
    EXPECT_EQ (t.G (2, 2), 0.5);
    EXPECT_EQ (t.G (0, 2), -0.5);
    EXPECT_EQ (t.G (2, 0), -0.5);
    EXPECT_EQ (countNonZero (t.G), 4);

    EXPECT_EQ (t.C (1, 1), 1e-6);
    EXPECT_EQ (t.C (2, 2), 1e-6);
    EXPECT_EQ (t.C (1, 2), -1e-6);
    EXPECT_EQ (t.C (2, 1), -1e-6);
    EXPECT_EQ (countNonZero (t.C), 4);
}

TEST (Elements, AbsentTargetsAreSkipped)
{
    // Every pointer of the context is null: an element that wrote through
    // one would crash here.
    StampContext empty;
    Resistor ("R", 1, 2, 1.0).stamp (empty, 0.0);
    Capacitor ("C", 1, 2, 1.0).stamp (empty, 0.0);
    VoltageSource source ("V", 1, 2, 1.0);
    // Gives the source a branch variable, so its stamp has an index to write at even though no
    // target exists.
    source.extraIndex[0] = 0;
    source.stamp (empty, 0.0);
    NPN_BJT ("Q", 1, 2, 0, Is, betaF, betaR, VA, 1e-12, 1e-12).stamp (empty, 0.0);
}

TEST (Elements, VoltageSourceStampsIncidenceAndValue)
{
    // Node 2 to node 5 with the first extra variable in a circuit of 6 nodes:
    // its branch current is variable 6.
    VoltageSource source ("V", 2, 5, 1.5);
    source.extraIndex[0] = 0;

    StampTarget t (7);
    StampContext linear = t.linear (6);
    source.stamp (linear, 0.0);
    // Node 2 (variable 1) takes +1 in the branch row and column, node 5 (variable 4) takes -1.
    EXPECT_EQ (t.G (1, 6), 1.0);
    EXPECT_EQ (t.G (6, 1), 1.0);
    EXPECT_EQ (t.G (4, 6), -1.0);
    EXPECT_EQ (t.G (6, 4), -1.0);
    EXPECT_EQ (countNonZero (t.G), 4);
    EXPECT_EQ (t.rhs[6], 1.5); // the linear pass carries no per-sample value

    struct Case
    {
        StampContext context;
        double expected;
    };
    // Index 3 adds 0.25 to the 1.5 V value, giving 1.75; index -1 leaves 1.5, as does a fresh
    // linear context.
    const Case cases[] = {
        { t.perSample (6, 3, 0.25), 1.75 },
        { t.perSample (6, -1, 0.25), 1.5 },
        { t.linear (6), 1.5 },
    };
    for (Case c : cases)
    {
        // c is a copy, so clearing its G only stops the linear case from writing G again; rhs is
        // zeroed so each case is read alone, and six zeros out of seven show rhs[6] is the only
        // entry written.
        c.context.G = nullptr;
        std::fill (t.rhs.begin(), t.rhs.end(), 0.0);
        source.stamp (c.context, 0.0);
        EXPECT_EQ (t.rhs[6], c.expected);
        EXPECT_EQ (std::count (t.rhs.begin(), t.rhs.end(), 0.0), 6);
    }
}

TEST (Elements, GroundedSourceTerminalWritesNothing)
{
    // Only node 1 (variable 0) has a variable; the branch variable is numNodes + extraIndex[0] = 2
    // + 1 = 3, and node 1, as the second terminal, takes -1.
    VoltageSource source ("V", 0, 1, 2.0);
    source.extraIndex[0] = 1;
    StampTarget t (4);
    StampContext context = t.linear (2);
    source.stamp (context, 0.0);
    EXPECT_EQ (t.G (0, 3), -1.0);
    EXPECT_EQ (t.G (3, 0), -1.0);
    EXPECT_EQ (countNonZero (t.G), 2);
    EXPECT_EQ (t.rhs[3], 2.0);
}

TEST (Elements, TransistorCapacitancesGoIntoC)
{
    StampTarget t (3);
    StampContext context = t.linear (3);
    // The trailing 2e-12 lands between base (variable 0) and emitter (2), 3e-12 between base and
    // collector (1), so the base diagonal holds their sum 5e-12; the PNP built without them adds
    // nothing to C.
    NPN_BJT ("Q", 1, 2, 3, Is, betaF, betaR, VA, 2e-12, 3e-12).stamp (context, 0.0);
    EXPECT_DOUBLE_EQ (t.C (0, 0), 5e-12);
    EXPECT_EQ (t.C (0, 2), -2e-12);
    EXPECT_EQ (t.C (0, 1), -3e-12);
    EXPECT_EQ (t.C (1, 1), 3e-12);
    EXPECT_EQ (t.C (2, 2), 2e-12);
    EXPECT_EQ (countNonZero (t.G), 0);

    StampTarget none (3);
    StampContext noneContext = none.linear (3);
    PNP_BJT ("Q", 1, 2, 3, Is, betaF, betaR, VA).stamp (noneContext, 0.0);
    EXPECT_EQ (countNonZero (none.C), 0);
}

// Expected linearisation of an NPN with base, collector and emitter at
// variables 0, 1, 2, from the transport model's closed form.
struct Linearisation
{
    double gnl[3][3];
    double inl[3];
};

// w = 1 / max(0.1, 1 - vbc / va) can never exceed 10. j and k are each terminal current's slopes
// in vbe and vbc; since vbe = vb - ve and vbc = vb - vc, the base column takes j + k, the
// collector column -k and the emitter column -j, and inl is minus the current left after removing
// the slope terms.
Linearisation expectedNpn (double vbe, double vbc, double va = VA)
{
    const double eF = std::exp (vbe / Vt), eR = std::exp (vbc / Vt);
    const double iF = Is * (eF - 1.0), iR = Is * (eR - 1.0);
    const double gF = Is * eF / Vt, gR = Is * eR / Vt;
    const double w = 1.0 / std::max (0.1, 1.0 - vbc / va);
    const double iB = iF / betaF + iR / betaR;
    const double iC = (iF - iR) / w - iR / betaR;
    const double current[3] = { iB, iC, -(iB + iC) };
    const double j[3] = { gF / betaF, gF / w, -(gF / w + gF / betaF) };
    const double k[3] = { gR / betaR, -gR / w - gR / betaR, gR / w };

    Linearisation l {};
    for (int r = 0; r < 3; ++r)
    {
        l.gnl[r][0] = j[r] + k[r];
        l.gnl[r][1] = -k[r];
        l.gnl[r][2] = -j[r];
        l.inl[r] = -(current[r] - j[r] * vbe - k[r] * vbc);
    }
    return l;
}

// sign = -1 checks a device whose equivalent currents enter negated; the 1e-30 floor lets an
// exactly zero expected current pass.
void expectLinearisation (const StampTarget& t, const Linearisation& l, double sign = 1.0)
{
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR (t.Gnl (r, c), l.gnl[r][c], 1e-12 * std::abs (l.gnl[r][c]))
                << r << "," << c;
        EXPECT_NEAR (t.iNl[r], sign * l.inl[r], 1e-12 * std::abs (l.inl[r]) + 1e-30) << r;
    }
}

// Nodes 1, 2, 3 are variables 0, 1, 2 as base, collector and emitter, with no junction
// capacitances.
StampTarget stampNpnAt (double vb, double vc, double ve, double va = VA)
{
    StampTarget t (3);
    t.x = { vb, vc, ve };
    StampContext context = t.newton();
    NPN_BJT ("Q", 1, 2, 3, Is, betaF, betaR, va).stampNonlinear (context);
    return t;
}

TEST (Transistor, AtZeroVoltsOnlyTheSlopesRemain)
{
    // With both junctions at 0 V, iF = iR = 0 and both slopes equal Is / Vt, so Gnl is full while
    // iNl and Cnl stay zero.
    const StampTarget t = stampNpnAt (0.0, 0.0, 0.0);
    const double gF = Is / Vt;
    EXPECT_DOUBLE_EQ (t.Gnl (0, 2), -gF / betaF); // base row, emitter column: -J
    for (double i : t.iNl)
        EXPECT_EQ (i, 0.0);
    expectLinearisation (t, expectedNpn (0.0, 0.0));
    EXPECT_EQ (countNonZero (t.Cnl), 0);
}

TEST (Transistor, ForwardActiveLinearisation)
{
    const StampTarget t = stampNpnAt (0.65, 5.0, 0.0);
    // vbc = 0.65 - 5.0 = -4.35 V.
    expectLinearisation (t, expectedNpn (0.65, -4.35));

    // The equivalent currents carry the device currents: the collector's
    // current is betaF times the base's, within the Early factor.
    const double iB = t.Gnl (0, 0) * 0.65 + t.Gnl (0, 1) * 5.0 - t.iNl[0];
    const double iC = t.Gnl (1, 0) * 0.65 + t.Gnl (1, 1) * 5.0 - t.iNl[1];
    // 1 - vbc / VA = 1 + 4.35 / 80; iR is negligible at this bias.
    const double expectedGain = betaF * (1.0 + 4.35 / VA);
    EXPECT_NEAR (iC / iB, expectedGain, 1e-8 * expectedGain);
}

TEST (Transistor, JunctionVoltagesAreLimitedToVMax)
{
    // Vb - Ve = 0.9 V stamps what vbe = 0.75 V stamps, the iNl term included.
    const StampTarget limited = stampNpnAt (0.9, 5.0, 0.0);
    expectLinearisation (limited, expectedNpn (0.75, 0.9 - 5.0));

    // The same holds for the base-collector junction.
    const StampTarget saturated = stampNpnAt (1.0, 0.0, 0.5);
    expectLinearisation (saturated, expectedNpn (0.5, 0.75));
}

TEST (Transistor, DeeplyReverseBiasedJunctionCarriesMinusIs)
{
    // vbc = -29.4 V: e^(vbc / Vt) underflows to 0, so IR = -Is and gR = 0.
    const StampTarget t = stampNpnAt (0.6, 30.0, 0.0);
    expectLinearisation (t, expectedNpn (0.6, -29.4));
    EXPECT_EQ (t.Gnl (0, 1), 0.0); // base row, collector column: -gR / betaR
}

TEST (Transistor, EarlyFactorNeverExceedsTen)
{
    struct Case
    {
        double vbcOverVa;
        double w;
    };
    const double va = 0.5;
    for (const Case c : { Case { 0.5, 2.0 }, Case { 0.9, 10.0 }, Case { 0.95, 10.0 } })
    {
        const double vbc = c.vbcOverVa * va;
        // With va = 0.5: vbc / va = 0.5 gives w = 1 / 0.5 = 2, 0.9 gives 1 / 0.1 = 10, and 0.95
        // would give 20 but the max holds the denominator at 0.1, so 10.
        const StampTarget t = stampNpnAt (0.6, 0.6 - vbc, 0.0, va);
        const double gF = Is * std::exp (0.6 / Vt) / Vt;
        // Collector row, emitter column: -J of the collector = -gF / w.
        EXPECT_NEAR (-t.Gnl (1, 2), gF / c.w, 1e-9 * gF) << c.vbcOverVa;
    }
}

TEST (Transistor, GroundedTerminalHasNoRowOrColumn)
{
    StampTarget t (2);
    t.x = { 0.7, 3.0 };
    StampContext context = t.newton();
    // The emitter is on ground: only base and collector have variables and the emitter voltage is
    // 0, so the first two rows and columns of the full closed form must match.
    NPN_BJT ("Q", 1, 2, 0, Is, betaF, betaR, VA).stampNonlinear (context);

    const Linearisation l = expectedNpn (0.7, 0.7 - 3.0);
    for (int r = 0; r < 2; ++r)
    {
        for (int c = 0; c < 2; ++c)
            EXPECT_NEAR (t.Gnl (r, c), l.gnl[r][c], 1e-12 * std::abs (l.gnl[r][c]));
        EXPECT_NEAR (t.iNl[r], l.inl[r], 1e-12 * std::abs (l.inl[r]));
    }
}

TEST (Transistor, TransitTimeAddsDiffusionCapacitance)
{
    StampTarget t (3);
    t.x = { 0.6, 2.0, 0.0 };
    StampContext context = t.newton();
    // The last argument is the transit time; with both junction capacitances zero, only the
    // diffusion capacitance tau * gF at vbe = 0.6 V remains, stamped between base and emitter.
    NPN_BJT ("Q", 1, 2, 3, Is, betaF, betaR, VA, 0.0, 0.0, 1e-9).stampNonlinear (context);

    const double cd = 1e-9 * Is * std::exp (0.6 / Vt) / Vt;
    EXPECT_DOUBLE_EQ (t.Cnl (0, 0), cd);
    EXPECT_DOUBLE_EQ (t.Cnl (2, 2), cd);
    EXPECT_DOUBLE_EQ (t.Cnl (0, 2), -cd);
    EXPECT_DOUBLE_EQ (t.Cnl (2, 0), -cd);
    EXPECT_EQ (countNonZero (t.Cnl), 4);
}

TEST (Transistor, PnpIsTheMirroredNpn)
{
    // Emitter at +1 V, base at +0.3 V: an NPN with vbe = 0.7 V whose
    // equivalent currents enter with the opposite sign.
    StampTarget pnp (3);
    pnp.x = { 0.3, -4.0, 1.0 };
    StampContext context = pnp.newton();
    PNP_BJT ("Q", 1, 2, 3, Is, betaF, betaR, VA).stampNonlinear (context);

    // The NPN sees every voltage negated: vbe = -0.3 - (-1.0) = 0.7 V and vbc = -0.3 - 4.0 = -4.3
    // V.
    const StampTarget npn = stampNpnAt (-0.3, 4.0, -1.0);
    EXPECT_EQ (pnp.Gnl.data, npn.Gnl.data);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ (pnp.iNl[r], -npn.iNl[r]);
    expectLinearisation (pnp, expectedNpn (0.7, -0.3 - 4.0), -1.0);
}

} // namespace
