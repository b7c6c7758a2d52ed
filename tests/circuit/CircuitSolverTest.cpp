#include "circuit/Circuit.h"
#include "circuit/Elements.h"
#include "circuit/OpAmpFollowerCircuit.h"
#include "circuit/Transistors.h"
#include "tests/circuit/CircuitTestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using namespace wirn;
using circuittest::ScriptedDevice;

constexpr double sampleRate = 48000.0;
constexpr double Vt = 0.02585;

// Transistor parameters of the op-amp circuits.
constexpr double Is = 1e-15;
constexpr double betaF = 300.0;
constexpr double betaR = 1.0;
constexpr double VA = 80.0;

// Whether a circuit also holds a transistor with every terminal at ground: it
// changes nothing electrically but sends every step through Newton-Raphson.
enum class Path
{
    linear,
    newton
};

void PrintTo (Path path, std::ostream* os)
{
    *os << (path == Path::linear ? "linear" : "newton");
}

std::string pathName (const ::testing::TestParamInfo<Path>& info)
{
    return info.param == Path::linear ? "Linear" : "Newton";
}

void addIdleTransistorFor (Path path, Circuit& c)
{
    if (path == Path::newton)
        c.addComponent (std::make_unique<NPN_BJT> ("Qidle", 0, 0, 0, Is, betaF, betaR, VA));
}

double largestChange (const std::vector<double>& from, const std::vector<double>& to)
{
    double largest = 0.0;
    for (size_t i = 0; i < from.size(); ++i)
        largest = std::max (largest, std::abs (to[i] - from[i]));
    return largest;
}

class LinearResponse : public ::testing::TestWithParam<Path>
{
};

TEST_P (LinearResponse, ResistorDivider)
{
    Circuit c;
    const int in = c.addNode ("in");
    const int out = c.addNode ("out");
    c.addComponent (std::make_unique<VoltageSource> ("V", in, 0, 10.0));
    c.addComponent (std::make_unique<Resistor> ("R1", in, out, 1000.0));
    c.addComponent (std::make_unique<Resistor> ("R2", out, 0, 3000.0));
    addIdleTransistorFor (GetParam(), c);
    c.prepare (sampleRate);
    c.step();
    EXPECT_NEAR (c.nodeVoltage (in), 10.0, 1e-9);
    EXPECT_NEAR (c.nodeVoltage (out), 7.5, 1e-9);
}

TEST_P (LinearResponse, RcStepFollowsBackwardEuler)
{
    // A 1 V step through 1 kOhm into 1 uF: backward Euler gives
    // v[k] = 1 - (1 + dt/RC)^-k.
    constexpr double R = 1000.0, C = 1e-6;
    Circuit c;
    const int in = c.addNode ("in");
    const int out = c.addNode ("out");
    c.addComponent (std::make_unique<VoltageSource> ("V", in, 0, 0.0));
    c.addComponent (std::make_unique<Resistor> ("R", in, out, R));
    c.addComponent (std::make_unique<Capacitor> ("C", out, 0, C));
    addIdleTransistorFor (GetParam(), c);
    c.prepare (sampleRate);
    c.solveOperatingPoint();
    c.setSourceValue (c.findComponent ("V"), 1.0);

    const double dt = 1.0 / sampleRate;
    for (int k = 1; k <= 200; ++k)
    {
        c.step();
        const double expected = 1.0 - std::pow (1.0 + dt / (R * C), -k);
        ASSERT_NEAR (c.nodeVoltage (out), expected, 1e-9) << "step " << k;
    }
    EXPECT_NEAR (c.time(), 200 * dt, 1e-15);
}

INSTANTIATE_TEST_SUITE_P (Circuit, LinearResponse, ::testing::Values (Path::linear, Path::newton),
                          pathName);

TEST (CircuitSolver, OperatingPointLeavesALinearCircuitAlone)
{
    Circuit c;
    const int a = c.addNode ("a");
    c.addComponent (std::make_unique<VoltageSource> ("V", a, 0, 5.0));
    c.addComponent (std::make_unique<Resistor> ("R", a, 0, 100.0));
    c.prepare (sampleRate);
    c.solveOperatingPoint();
    EXPECT_EQ (c.nodeVoltage (a), 0.0);
    EXPECT_EQ (c.time(), 0.0);
}

TEST (CircuitSolver, DiodeConnectedTransistorFollowsTheExponentialLaw)
{
    // 5 V through 10 kOhm into an NPN whose base and collector are joined:
    // with vbc = 0 the current is Is (exp(v / Vt) - 1) (1 + 1 / betaF).
    constexpr double supply = 5.0, R = 10e3;
    Circuit c;
    const int vcc = c.addNode ("vcc");
    const int d = c.addNode ("d");
    c.addComponent (std::make_unique<VoltageSource> ("V", vcc, 0, supply));
    c.addComponent (std::make_unique<Resistor> ("R", vcc, d, R));
    c.addComponent (std::make_unique<NPN_BJT> ("Q", d, d, 0, Is, betaF, betaR, VA));
    c.prepare (sampleRate);
    c.solveOperatingPoint();

    const double v = c.nodeVoltage (d);
    const double resistorCurrent = (supply - v) / R;
    const double deviceCurrent = Is * (std::exp (v / Vt) - 1.0) * (1.0 + 1.0 / betaF);
    EXPECT_GT (v, 0.6);
    EXPECT_LT (v, 0.75);
    EXPECT_NEAR (deviceCurrent, resistorCurrent, 1e-9 * resistorCurrent);

    // Stepping from the operating point keeps it; stepping from rest finds it.
    c.step();
    EXPECT_NEAR (c.nodeVoltage (d), v, 1e-9);
    EXPECT_EQ (c.lastNewtonIterations(), 1);

    c.prepare (sampleRate);
    for (int i = 0; i < 10; ++i)
        c.step();
    EXPECT_NEAR (c.nodeVoltage (d), v, 1e-9);
}

TEST (CircuitSolver, OperatingPointStepsAreLimitedToHalfAVolt)
{
    Circuit c;
    const int a = c.addNode ("a");
    c.addComponent (std::make_unique<VoltageSource> ("V", a, 0, 10.0));
    c.addComponent (std::make_unique<Resistor> ("R", a, 0, 1000.0));
    auto device = std::make_unique<ScriptedDevice> ("D", nullptr);
    ScriptedDevice& spy = *device;
    c.addComponent (std::move (device));
    c.prepare (sampleRate);
    spy.clearRecord();

    c.solveOperatingPoint();
    ASSERT_GE (spy.iterates.size(), 21u);
    EXPECT_EQ (spy.iterates[0], std::vector<double> (2, 0.0));
    for (size_t k = 1; k < 20; ++k)
        EXPECT_DOUBLE_EQ (largestChange (spy.iterates[k - 1], spy.iterates[k]), 0.5) << k;
    EXPECT_NEAR (c.nodeVoltage (a), 10.0, 1e-12);
}

TEST (CircuitSolver, NewtonDampsItsFirstThreeIterationsAndStopsAfterThirty)
{
    // A device whose equivalent current flips between +1 A and -1 A at every
    // iteration into 1 Ohm never lets Newton converge: the iterate moves by at
    // most 0.2 V in iterations 0 to 2 and by at most 1 V afterwards.
    Circuit c;
    const int a = c.addNode ("a");
    c.addComponent (std::make_unique<Resistor> ("R", a, 0, 1.0));
    auto device = std::make_unique<ScriptedDevice> ("D", [] (StampContext& context, int call)
                                                    { (*context.iNl)[0] = call % 2 == 0 ? 1.0 : -1.0; });
    ScriptedDevice& spy = *device;
    c.addComponent (std::move (device));
    c.prepare (sampleRate);
    spy.clearRecord();

    c.step();
    ASSERT_EQ (spy.iterates.size(), 30u);
    EXPECT_EQ (c.lastNewtonIterations(), 30);
    // Iterates 0, 0.2, 0, 0.2, then -0.8 and 0.2 in turn.
    for (size_t k = 0; k < 30; ++k)
    {
        const double expected = k % 2 == 1 ? 0.2 : (k < 4 ? 0.0 : -0.8);
        EXPECT_NEAR (spy.iterates[k][0], expected, 1e-12) << k;
    }
    EXPECT_NEAR (c.nodeVoltage (a), -0.8, 1e-12); // the 30th damped update is kept
}

TEST (CircuitSolver, UnfactorableNewtonSystemKeepsThePreviousIterate)
{
    // Two nodes joined only by the device. In the first iteration it is a
    // 1 S link with 1 S to ground on each node and 1 A into node a; from the
    // second on its 1e20 S link leaves a singular matrix even with 1e-12
    // added to the diagonal.
    Circuit c;
    c.addNode ("a");
    c.addNode ("b");
    auto device = std::make_unique<ScriptedDevice> ("D", [] (StampContext& context, int call)
                                                    {
        const bool singular = call >= 1;
        const double g = singular ? 1e20 : 1.0;
        const double ground = singular ? 0.0 : 1.0;
        Matrix& gnl = *context.Gnl;
        gnl(0, 0) += g + ground;
        gnl(1, 1) += g + ground;
        gnl(0, 1) -= g;
        gnl(1, 0) -= g;
        (*context.iNl)[0] += 1.0; });
    ScriptedDevice& spy = *device;
    c.addComponent (std::move (device));
    c.prepare (sampleRate);
    spy.clearRecord();

    c.step();
    EXPECT_EQ (c.lastNewtonIterations(), 2);
    ASSERT_EQ (spy.iterates.size(), 2u);
    // The first iteration's update (2/3, 1/3) V, damped to 0.2 V at most.
    EXPECT_NEAR (c.nodeVoltage (1), 0.2, 1e-12);
    EXPECT_NEAR (c.nodeVoltage (2), 0.1, 1e-12);
    EXPECT_EQ (c.nodeVoltage (1), spy.iterates[1][0]);
}

TEST (CircuitSolver, IterationsAfterADiagonalRetryUseTheFreshSystem)
{
    // Node a reaches ground through 1 Ohm to c and 1 Ohm from c; node b only
    // through the device. In the first iteration the device stamps no
    // conductance, which leaves b's row empty until the retry adds 1e-12 to
    // the diagonal; afterwards it ties a and b together and to ground with
    // 1 S each and drives 1 A into a: a = 0.5 V, b = c = 0.25 V.
    Circuit c;
    const int a = c.addNode ("a");
    const int b = c.addNode ("b");
    const int mid = c.addNode ("c");
    c.addComponent (std::make_unique<Resistor> ("R1", a, mid, 1.0));
    c.addComponent (std::make_unique<Resistor> ("R2", mid, 0, 1.0));
    bool conductanceless = false;
    auto device = std::make_unique<ScriptedDevice> ("D", [&conductanceless] (StampContext& context,
                                                                             int)
                                                    {
        if (conductanceless)
        {
            conductanceless = false;
            (*context.iNl)[0] += 0.1;
            return;
        }
        Matrix& gnl = *context.Gnl;
        gnl(0, 0) += 2.0;
        gnl(1, 1) += 2.0;
        gnl(0, 1) -= 1.0;
        gnl(1, 0) -= 1.0;
        (*context.iNl)[0] += 1.0; });
    ScriptedDevice& spy = *device;
    c.addComponent (std::move (device));
    c.prepare (sampleRate);
    ASSERT_TRUE (c.floatingUnknowns().empty());
    spy.clearRecord();
    conductanceless = true;

    c.step();
    ASSERT_GE (spy.iterates.size(), 2u);
    // The retry's solution: b stays, a and c move by (0.2, 0.1) V.
    EXPECT_NEAR (spy.iterates[1][0], 0.2, 1e-9);
    EXPECT_NEAR (spy.iterates[1][1], 0.0, 1e-9);
    EXPECT_NEAR (spy.iterates[1][2], 0.1, 1e-9);
    EXPECT_LT (c.lastNewtonIterations(), 30);
    EXPECT_NEAR (c.nodeVoltage (a), 0.5, 1e-9);
    EXPECT_NEAR (c.nodeVoltage (b), 0.25, 1e-9);
    EXPECT_NEAR (c.nodeVoltage (mid), 0.25, 1e-9);
}

TEST (CircuitSolver, UnconnectedNodeOfALinearCircuitSitsAtZero)
{
    Circuit c;
    const int in = c.addNode ("in");
    const int lonely = c.addNode ("lonely");
    const int out = c.addNode ("out");
    c.addComponent (std::make_unique<VoltageSource> ("V", in, 0, 4.0));
    c.addComponent (std::make_unique<Resistor> ("R1", in, out, 1000.0));
    c.addComponent (std::make_unique<Resistor> ("R2", out, 0, 1000.0));
    c.prepare (sampleRate);
    c.step();
    EXPECT_NEAR (c.nodeVoltage (out), 2.0, 1e-9);
    EXPECT_EQ (c.nodeVoltage (lonely), 0.0);
}

TEST (CircuitSolver, LinearCircuitThatCannotBeFactoredKeepsItsSolution)
{
    // An island of two nodes joined by 1e-20 Ohm: 1e-12 on the diagonal is
    // lost against 1e20 S, so the system stays singular.
    Circuit c;
    const int in = c.addNode ("in");
    const int p = c.addNode ("p");
    const int q = c.addNode ("q");
    c.addComponent (std::make_unique<VoltageSource> ("V", in, 0, 4.0));
    c.addComponent (std::make_unique<Resistor> ("R", in, 0, 1000.0));
    c.addComponent (std::make_unique<Resistor> ("Rshort", p, q, 1e-20));
    c.prepare (sampleRate);
    for (int i = 0; i < 3; ++i)
        c.step();
    for (int node : { in, p, q })
        EXPECT_EQ (c.nodeVoltage (node), 0.0);
}

class OpAmpFollower : public ::testing::TestWithParam<double>
{
};

TEST_P (OpAmpFollower, OperatingPointOutputFollowsTheInput)
{
    const double input = GetParam();
    Circuit c = norvwirn::makeOpAmpFollowerCircuit (19.0);
    c.prepare (sampleRate);
    c.setSourceValue (c.findComponent ("Vsig"), input);
    c.solveOperatingPoint();

    const int out = c.findNode ("out");
    const double atOperatingPoint = c.nodeVoltage (out);
    EXPECT_NEAR (atOperatingPoint, input, 3e-3);
    EXPECT_NEAR (c.nodeVoltage (c.findNode ("vp")), 19.0, 1e-9);
    EXPECT_NEAR (c.nodeVoltage (c.findNode ("vn")), -19.0, 1e-9);

    // The operating point is the rest state of the transient steps.
    c.step();
    EXPECT_EQ (c.lastNewtonIterations(), 1);
    EXPECT_NEAR (c.nodeVoltage (out), atOperatingPoint, 1e-6);
}

INSTANTIATE_TEST_SUITE_P (Circuit, OpAmpFollower, ::testing::Values (-10.0, -1.0, 0.0, 2.5, 15.0));

TEST (CircuitSolver, OpAmpFollowerTracksASlowRamp)
{
    Circuit c = norvwirn::makeOpAmpFollowerCircuit (16.0);
    c.prepare (sampleRate);
    c.solveOperatingPoint();
    const int source = c.findComponent ("Vsig");
    const int out = c.findNode ("out");

    constexpr int steps = 4800; // 0 to 5 V in 0.1 s
    for (int i = 0; i < steps; ++i)
    {
        const double x = 5.0 * i / steps;
        c.setSourceValue (source, x);
        c.step();
        ASSERT_NEAR (c.nodeVoltage (out), x, 3e-3) << "step " << i;
    }
}

} // namespace
