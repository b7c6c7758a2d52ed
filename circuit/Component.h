#pragma once

#include "circuit/Matrix.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace wirn
{

// What the circuit hands an element when it asks for its contribution. A null
// pointer means the element skips that part of its work. Node a of an element
// is row and column a - 1; ground (node 0) has none.
struct StampContext
{
    Matrix* G = nullptr;                    // conductances
    Matrix* C = nullptr;                    // capacitances
    std::vector<double>* rhs = nullptr;     // source vector
    Matrix* Gnl = nullptr;                  // device conductances at the iterate
    Matrix* Cnl = nullptr;                  // device capacitances at the iterate
    std::vector<double>* iNl = nullptr;     // device equivalent currents
    const std::vector<double>* x = nullptr; // iterate the devices are linearised at
    int numNodes = 0;                       // extra variable e sits at row numNodes + e
    double dt = 0.0;                        // time step
    int sourceIndex = -1;                   // element index in the per-sample pass
    double sourceValue = 0.0;               // that element's per-sample source value
    bool perSample = false;                 // true only in the per-sample pass
};

// Adds g between nodes a and b (0 = ground) the way a two-terminal
// conductance, or a capacitance, enters a nodal matrix.
void stampConductance (Matrix& m, int a, int b, double g);

// A circuit element. The circuit owns its elements and calls these operations
// while it assembles and solves its system.
class Component
{
public:
    explicit Component (std::string elementName) : name (std::move (elementName)) {}
    virtual ~Component() = default;

    Component (const Component&) = delete;
    Component& operator= (const Component&) = delete;

    // Number of extra variables (branch currents) the element owns: 0, 1 or 2.
    virtual int numExtraUnknowns() const { return 0; }
    virtual bool isNonlinear() const { return false; }

    // Linear contribution, and with a per-sample context the source values.
    virtual void stamp (StampContext& context, double time) = 0;

    // Linearisation at the context's iterate (nonlinear elements only).
    virtual void stampNonlinear (StampContext&) {}

    // Called after every accepted step and after a found operating point.
    virtual void update (const std::vector<double>&, double) {}

    // Called by the circuit's preparation with the number of named nodes.
    virtual void setNodeCount (int) {}

    // Indices of the element's extra variables among all extra variables of
    // the circuit, assigned when it is added; -1 when unassigned.
    std::array<int, 2> extraIndex { -1, -1 };
    std::string name;
};

} // namespace wirn
