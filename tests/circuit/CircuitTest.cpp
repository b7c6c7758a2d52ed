/*
 * Tests the netlist side of Circuit: node numbering and ground names, component lookup,
 * extra-unknown assignment, the prepared system matrices and the floating-unknown list,
 * banded-solver choice, source values, re-preparation and moves. ScriptedDevice stands in for a
 * device with a chosen number of extra unknowns. makeDivider supplies a known linear circuit.
 */
#include "circuit/Circuit.h"
#include "circuit/Elements.h"
#include "circuit/Transistors.h"
#include "tests/circuit/CircuitTestComponents.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using namespace wirn;
using circuittest::ScriptedDevice;

constexpr double sampleRate = 48000.0;

// 10 V across 1 kOhm over 3 kOhm; node "out" sits at 7.5 V. The source's
// per-sample value is added to its 10 V.
Circuit makeDivider()
{
    Circuit c;
    const int in = c.addNode ("in");
    const int out = c.addNode ("out");
    c.addComponent (std::make_unique<VoltageSource> ("V", in, 0, 10.0));
    c.addComponent (std::make_unique<Resistor> ("R1", in, out, 1000.0));
    c.addComponent (std::make_unique<Resistor> ("R2", out, 0, 3000.0));
    return c;
}

TEST (CircuitNetlist, GroundNamesResolveToGroundEvenWhenAdded)
{
    Circuit c;
    EXPECT_EQ (c.addNode ("a"), 1);
    // addNode still numbers ground names like any other node. findNode, however, maps them to node
    // 0.
    EXPECT_EQ (c.addNode ("gnd"), 2);
    EXPECT_EQ (c.addNode ("0"), 3);
    EXPECT_EQ (c.nodeCount(), 3);
    EXPECT_EQ (c.findNode ("gnd"), 0);
    EXPECT_EQ (c.findNode ("0"), 0);
    EXPECT_EQ (c.findNode ("a"), 1);
}

TEST (CircuitNetlist, NodeNamesAreNumberedOnce)
{
    Circuit c;
    EXPECT_EQ (c.addNode ("a"), 1);
    EXPECT_EQ (c.addNode ("b"), 2);
    // A repeated name returns its first number and adds no node.
    EXPECT_EQ (c.addNode ("a"), 1);
    EXPECT_EQ (c.nodeCount(), 2);
    EXPECT_EQ (c.findNode ("b"), 2);
    // An unknown name returns 0, the same as ground.
    EXPECT_EQ (c.findNode ("never added"), 0);
}

TEST (CircuitNetlist, FindComponentReturnsTheFirstOfAName)
{
    Circuit c;
    c.addComponent (std::make_unique<Resistor> ("R1", 1, 0, 1.0));
    c.addComponent (std::make_unique<Resistor> ("R2", 1, 0, 1.0));
    c.addComponent (std::make_unique<Resistor> ("R1", 1, 0, 1.0));
    EXPECT_EQ (c.findComponent ("R1"), 0);
    EXPECT_EQ (c.findComponent ("R2"), 1);
    EXPECT_EQ (c.findComponent ("R3"), -1);
}

TEST (CircuitNetlist, ExtraVariablesAreHandedOutInOrderOfAddition)
{
    struct Case
    {
        int extras;
        std::array<int, 2> indices;
    };
    // Requests of 1, 0 and 2 extras receive consecutive indices from 0. Requests of 3 and -1
    // receive none and use up none, so the last device gets index 3. The total is 1 + 2 + 1 = 4.
    const Case cases[] = { { 1, { 0, -1 } }, { 0, { -1, -1 } }, { 2, { 1, 2 } }, { 3, { -1, -1 } }, { -1, { -1, -1 } }, { 1, { 3, -1 } } };

    Circuit c;
    std::vector<ScriptedDevice*> devices;
    for (const Case& k : cases)
    {
        auto device = std::make_unique<ScriptedDevice> ("D", nullptr, k.extras);
        devices.push_back (device.get());
        c.addComponent (std::move (device));
    }
    for (size_t i = 0; i < devices.size(); ++i)
        EXPECT_EQ (devices[i]->extraIndex, cases[i].indices) << i;
    EXPECT_EQ (c.extraUnknownCount(), 4);
}

TEST (CircuitNetlist, VoltageSourceBranchCurrentIsFloating)
{
    Circuit c;
    const int a = c.addNode ("a");
    c.addComponent (std::make_unique<VoltageSource> ("V", a, 0, 1.0));
    c.addComponent (std::make_unique<Resistor> ("R", a, 0, 4.0));
    c.prepare (sampleRate);

    EXPECT_EQ (c.unknownCount(), 2);
    // Unknown 1 is the source's branch current. Its diagonal receives only 1e-9, while the node
    // diagonal holds 1/4 Ω = 0.25 and the coupling entry is 1.
    EXPECT_EQ (c.floatingUnknowns(), std::vector<int> { 1 });
    EXPECT_EQ (c.sparsityPattern() (1, 1), 1.0);
    EXPECT_EQ (c.constantSystemMatrix() (1, 1), 1e-9);
    EXPECT_EQ (c.constantSystemMatrix() (0, 0), 0.25);
    EXPECT_EQ (c.constantSystemMatrix() (0, 1), 1.0);
}

TEST (CircuitNetlist, CapacitanceEntersTheSystemOverDt)
{
    Circuit c;
    const int a = c.addNode ("a");
    c.addComponent (std::make_unique<Capacitor> ("C", a, 0, 2e-6));
    c.addComponent (std::make_unique<Resistor> ("R", a, 0, 1000.0));
    c.prepare (sampleRate);
    // A capacitor adds C/dt = 2e-6 × 48000 = 0.096 to its diagonal, on top of 1/1000 Ω.
    EXPECT_DOUBLE_EQ (c.constantSystemMatrix() (0, 0), 2e-6 * sampleRate + 1e-3);
    EXPECT_TRUE (c.floatingUnknowns().empty());
}

TEST (CircuitNetlist, BandedSolverIsChosenBelowSevenTenthsOfTheSize)
{
    struct Case
    {
        int bandwidth;
        int unknowns;
        bool banded;
    };
    // The threshold is 0.7 × unknowns, so 6 of 10 is banded but 7 is not, and 4 of 12 (below 8.4)
    // is banded but 9 is not. An empty system is never banded.
    for (const Case c : { Case { 6, 10, true }, Case { 7, 10, false }, Case { 0, 1, true },
                          Case { 0, 0, false }, Case { 4, 12, true }, Case { 9, 12, false } })
        EXPECT_EQ (Circuit::bandedSolverPays (c.bandwidth, c.unknowns), c.banded)
            << c.bandwidth << " of " << c.unknowns;
}

TEST (CircuitNetlist, EmptyCircuitPreparesAndSteps)
{
    Circuit c;
    c.prepare (sampleRate);
    c.solveOperatingPoint();
    c.step();
    EXPECT_EQ (c.unknownCount(), 0);
    // Asking for a node the empty circuit lacks returns 0.
    EXPECT_EQ (c.nodeVoltage (1), 0.0);
    EXPECT_FALSE (c.useBanded());
}

TEST (CircuitNetlist, NonlinearEntriesAreTheProbedDevicePositions)
{
    // Base "b", collector "c", emitter at ground: a 2 x 2 block of device
    // entries, row by row.
    Circuit c;
    const int b = c.addNode ("b");
    const int col = c.addNode ("c");
    const int other = c.addNode ("other");
    c.addComponent (std::make_unique<Resistor> ("R", other, b, 1000.0));
    c.addComponent (std::make_unique<NPN_BJT> ("Q", b, col, 0, 1e-15, 300.0, 1.0, 80.0));
    c.prepare (sampleRate);

    EXPECT_TRUE (c.hasNonlinear());
    // Unknown indices are node numbers minus one, so base and collector are 0 and 1. Node "other"
    // has no device entry.
    const std::vector<std::pair<int, int>> expected { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
    EXPECT_EQ (c.nonlinearEntries(), expected);
    for (const auto& [i, j] : expected)
        EXPECT_EQ (c.sparsityPattern() (i, j), 1.0);
    // Without the device's entries the collector would float.
    EXPECT_TRUE (c.floatingUnknowns().empty());
    EXPECT_EQ (c.nodeVoltage (b), 0.0); // the probe's iterate does not stay behind
}

TEST (CircuitNetlist, SourceValueOutsideTheElementsIsIgnored)
{
    // -1, one past the last of the three elements, and a far index must all leave the divider
    // unchanged.
    for (int index : { -1, 3, 100 })
    {
        Circuit c = makeDivider();
        c.prepare (sampleRate);
        c.setSourceValue (index, 5.0);
        c.step();
        EXPECT_NEAR (c.nodeVoltage (c.findNode ("out")), 7.5, 1e-12) << index;
        EXPECT_EQ (c.sourceValues(), std::vector<double> (3, 0.0));
    }
}

TEST (CircuitNetlist, PreparingAgainStartsAfresh)
{
    Circuit c = makeDivider();
    const int out = c.findNode ("out");
    c.prepare (sampleRate);
    c.setSourceValue (0, 2.0);
    c.step();
    c.step();
    // A source value of 2 raises the source to 12 V, and the divider gives 12 × 3/4 = 9 V.
    EXPECT_NEAR (c.nodeVoltage (out), 9.0, 1e-12);

    c.prepare (sampleRate);
    EXPECT_EQ (c.time(), 0.0);
    EXPECT_EQ (c.nodeVoltage (out), 0.0);
    // prepare clears the time, the voltages and every source value.
    EXPECT_EQ (c.sourceValues(), std::vector<double> (3, 0.0));
    c.step();
    EXPECT_NEAR (c.nodeVoltage (out), 7.5, 1e-12);
}

TEST (CircuitNetlist, ElementsAddedAfterPreparationWaitForTheNextOne)
{
    Circuit c = makeDivider();
    c.prepare (sampleRate);
    const int extra = c.addNode ("extra");
    c.addComponent (std::make_unique<VoltageSource> ("V2", extra, 0, 3.0));
    // Index 3 is V2, which is not part of the prepared system until the next prepare, so setting
    // it changes nothing.
    c.setSourceValue (3, 1.0);
    c.step();
    EXPECT_NEAR (c.nodeVoltage (c.findNode ("out")), 7.5, 1e-12);
    EXPECT_EQ (c.nodeVoltage (extra), 0.0);

    c.prepare (sampleRate);
    c.step();
    EXPECT_NEAR (c.nodeVoltage (extra), 3.0, 1e-12);
}

TEST (CircuitNetlist, MovingCarriesElementsAndState)
{
    Circuit reference = makeDivider();
    reference.addComponent (std::make_unique<Capacitor> ("C", reference.findNode ("out"), 0, 1e-6));
    Circuit moving = makeDivider();
    moving.addComponent (std::make_unique<Capacitor> ("C", moving.findNode ("out"), 0, 1e-6));

    reference.prepare (sampleRate);
    moving.prepare (sampleRate);
    for (int i = 0; i < 5; ++i)
    {
        reference.step();
        moving.step();
    }

    // A circuit moved after five steps must continue exactly like the one that was never moved.
    Circuit moved (std::move (moving));
    for (int i = 0; i < 5; ++i)
    {
        reference.step();
        moved.step();
    }
    EXPECT_EQ (moved.nodeVoltage (2), reference.nodeVoltage (2));
    // C is the fourth element added, after V, R1 and R2, so its index is 3.
    EXPECT_EQ (moved.findComponent ("C"), 3);

    // Move-assigning an empty circuit leaves no nodes and no components.
    moved = Circuit();
    EXPECT_EQ (moved.nodeCount(), 0);
    EXPECT_EQ (moved.findComponent ("C"), -1);
}

} // namespace
