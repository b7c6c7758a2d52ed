#pragma once

#include "circuit/Component.h"

#include <string>

namespace wirn
{

// A resistor between two nodes (0 = ground).
class Resistor : public Component
{
public:
    Resistor (std::string name, int node1, int node2, double ohms);

    void stamp (StampContext& context, double time) override;

    const int node1;
    const int node2;
    const double resistance; // ohms, non-zero
};

// A capacitor between two nodes, integrated by the circuit with backward Euler.
class Capacitor : public Component
{
public:
    Capacitor (std::string name, int node1, int node2, double farads);

    void stamp (StampContext& context, double time) override;

    const int node1;
    const int node2;
    const double capacitance; // farads
};

// An ideal voltage source whose branch current is an extra variable: it holds
// V(nodePlus) - V(nodeMinus) at its DC voltage plus the per-sample source
// value the circuit keeps for it.
class VoltageSource : public Component
{
public:
    VoltageSource (std::string name, int nodePlus, int nodeMinus, double volts);

    int numExtraUnknowns() const override { return 1; }
    void stamp (StampContext& context, double time) override;

    const int nodePlus;
    const int nodeMinus;
    const double voltage; // volts
};

} // namespace wirn
