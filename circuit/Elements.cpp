/*
 * Resistors and capacitors add their value between their two nodes, into the conductance or
 * capacitance matrix, when the context supplies that matrix. The voltage source adds a
 * branch-current row and column, plus its voltage in the source vector.
 */
#include "circuit/Elements.h"

#include <utility>

namespace wirn
{

Resistor::Resistor (std::string name, int firstNode, int secondNode, double ohms)
    : Component (std::move (name)), node1 (firstNode), node2 (secondNode), resistance (ohms)
{
}

void Resistor::stamp (StampContext& context, double)
{
    if (context.G != nullptr)
        stampConductance (*context.G, node1, node2, 1.0 / resistance);
}

Capacitor::Capacitor (std::string name, int firstNode, int secondNode, double farads)
    : Component (std::move (name)), node1 (firstNode), node2 (secondNode), capacitance (farads)
{
}

void Capacitor::stamp (StampContext& context, double)
{
    if (context.C != nullptr)
        stampConductance (*context.C, node1, node2, capacitance);
}

VoltageSource::VoltageSource (std::string name, int plus, int minus, double volts)
    : Component (std::move (name)), nodePlus (plus), nodeMinus (minus), voltage (volts)
{
}

void VoltageSource::stamp (StampContext& context, double)
{
    // The branch row follows the node rows: with 3 nodes and extraIndex[0] of 1, the branch is row
    // 4.
    const int branch = context.numNodes + extraIndex[0];

    if (context.G != nullptr)
    {
        Matrix& g = *context.G;
        if (nodePlus >= 1)
        {
            g (nodePlus - 1, branch) += 1.0;
            g (branch, nodePlus - 1) += 1.0;
        }
        if (nodeMinus >= 1)
        {
            g (nodeMinus - 1, branch) -= 1.0;
            g (branch, nodeMinus - 1) -= 1.0;
        }
    }

    if (context.rhs != nullptr)
    {
        // The per-sample value is added to the DC voltage only in the per-sample pass with a
        // non-negative source index; otherwise the voltage alone is added.
        const bool ownSample = context.perSample && context.sourceIndex >= 0;
        const double sampleValue = ownSample ? context.sourceValue : 0.0;
        (*context.rhs)[branch] += sampleValue + voltage;
    }
}

} // namespace wirn
