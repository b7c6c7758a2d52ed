/*
 * Builds the netlist and readies the circuit for stepping. Nodes are numbered by name, and each
 * element gets indices for its extra variables as it is added. prepare then sizes every vector and
 * matrix and stamps the constant G and C. Next it marks where G, C and a probe of the nonlinear
 * devices can be non-zero, orders the unknowns for a narrow band, and forms the constant transient
 * matrix A0 with the offsets of the Newton entries. Each of these steps reads what the one before
 * it produced.
 */
#include "circuit/Circuit.h"

#include <algorithm>

namespace wirn
{

namespace
{
    // Iterate at which the devices are probed for the positions they stamp.
    constexpr double probeVoltage = 0.01;

    // Conductance that ties a floating variable's diagonal in the transient system.
    constexpr double floatingConductance = 1e-9;
} // namespace

int Circuit::addNode (const std::string& name)
{
    // A repeated name returns its existing number, the 1-based position in nodeNames_, so the
    // first name added is node 1.
    const auto found = std::find (nodeNames_.begin(), nodeNames_.end(), name);
    if (found != nodeNames_.end())
        return static_cast<int> (found - nodeNames_.begin()) + 1;
    nodeNames_.push_back (name);
    return nodeCount();
}

int Circuit::findNode (const std::string& name) const
{
    // Names never added also map to 0, so an unknown name is treated as ground.
    if (name == "gnd" || name == "0")
        return 0;
    const auto found = std::find (nodeNames_.begin(), nodeNames_.end(), name);
    return found != nodeNames_.end() ? static_cast<int> (found - nodeNames_.begin()) + 1 : 0;
}

void Circuit::addComponent (std::unique_ptr<Component> component)
{
    const int extras = component->numExtraUnknowns();
    // Only elements with one or two extras get indices, counted from 0 in order of addition across
    // all elements; any other count assigns none and leaves the total unchanged.
    if (extras == 1 || extras == 2)
    {
        for (int e = 0; e < extras; ++e)
            component->extraIndex[e] = extraUnknownCount_ + e;
        extraUnknownCount_ += extras;
    }
    components_.push_back (std::move (component));
}

int Circuit::findComponent (const std::string& name) const
{
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->name == name)
            return static_cast<int> (i);
    return -1;
}

void Circuit::setSourceValue (int componentIndex, double value)
{
    // sourceValues_ is sized only in stampLinear, so before the first prepare every call is
    // ignored.
    if (componentIndex >= 0 && componentIndex < static_cast<int> (sourceValues_.size()))
        sourceValues_[componentIndex] = value;
}

double Circuit::nodeVoltage (int node) const
{
    // Node voltages fill the first numNodes_ entries of the solution, node k at index k - 1.
    return node >= 1 && node <= numNodes_ ? xNew_[node - 1] : 0.0;
}

void Circuit::prepare (double sampleRate)
{
    dt_ = 1.0 / sampleRate;
    invDt_ = 1.0 / dt_;
    numNodes_ = nodeCount();
    numComponents_ = static_cast<int> (components_.size());
    const int n = numNodes_ + extraUnknownCount_;

    for (auto* v : { &x_, &xNew_, &dx_, &history_, &capacitorHistory_,
                     &s_, &iNl_, &solveRhs_ })
        v->assign (n, 0.0);
    pivots_.assign (n, 0);
    for (auto* m : { &G_, &C_, &Gnl_, &Cnl_, &A_, &pattern_ })
        *m = Matrix (n, n);

    nonlinearComponents_.clear();
    for (const auto& component : components_)
        if (component->isNonlinear())
            nonlinearComponents_.push_back (component.get());
    hasNonlinear_ = ! nonlinearComponents_.empty();

    for (const auto& component : components_)
        component->setNodeCount (numNodes_);

    // Cleared before stamping so that no factors from an earlier preparation are used; stampLinear
    // may set linearFactorsValid_ again.
    linearFactorsValid_ = false;
    systemMatrixIsA0_ = false;
    // The order matters: analyseSparsity reads G and C, and buildSystemMatrix needs the ordering
    // and floating unknowns it finds.
    stampLinear();
    analyseSparsity();
    buildSystemMatrix();

    time_ = 0.0;
    lastNewtonIterations_ = 0;
}

void Circuit::stampLinear()
{
    G_.setZero();
    C_.setZero();

    StampContext context;
    context.G = &G_;
    context.C = &C_;
    context.rhs = &s_;
    context.numNodes = numNodes_;
    context.dt = dt_;
    for (const auto& component : components_)
        component->stamp (context, 0.0);

    // A purely linear circuit is factored once here, and every step reuses those factors.
    if (! hasNonlinear_)
        factorLinearSystem();

    sourceValues_.assign (components_.size(), 0.0);
}

void Circuit::probeNonlinear()
{
    Gnl_.setZero();
    Cnl_.setZero();
    std::fill (iNl_.begin(), iNl_.end(), 0.0);
    // Every unknown is set to the small probe voltage so the devices stamp at a non-zero bias,
    // revealing their positions; xNew is then reset to 0.
    std::fill (xNew_.begin(), xNew_.end(), probeVoltage);
    StampContext context = deviceContext (dt_);
    stampDevices (context);
    std::fill (xNew_.begin(), xNew_.end(), 0.0);
}

void Circuit::analyseSparsity()
{
    const int n = unknownCount();
    if (n == 0)
        return;

    // Marks 1 wherever G or C has a present value, else 0.
    for (size_t k = 0; k < pattern_.data.size(); ++k)
        pattern_.data[k] = isPresent (G_.data[k]) || isPresent (C_.data[k]) ? 1.0 : 0.0;

    if (hasNonlinear_)
    {
        probeNonlinear();
        for (size_t k = 0; k < pattern_.data.size(); ++k)
            if (isPresent (Gnl_.data[k]) || isPresent (Cnl_.data[k]))
                pattern_.data[k] = 1.0;
    }

    // Nodes without any diagonal entry and the branch currents of voltage
    // sources, which stamp none.
    floatingUnknowns_.clear();
    for (int i = 0; i < n; ++i)
    {
        // A diagonal still unmarked becomes a floating unknown, and its diagonal is marked so the
        // ordering sees it; A0 later adds floatingConductance there.
        if (pattern_ (i, i) < 0.5)
        {
            floatingUnknowns_.push_back (i);
            pattern_ (i, i) = 1.0;
        }
    }

    ordering_ = reverseCuthillMcKee (pattern_);
    bandwidth_ = pattern_.bandwidthUnder (ordering_);
    // For example, bandwidth 3 with 9 unknowns gives 30 < 63, so banded; bandwidth 7 with 10 gives
    // 70 < 70, false, so dense.
    useBanded_ = bandedSolverPays (bandwidth_, n);

    bandedA_ = Matrix (n, n);
    bandedRhs_.assign (n, 0.0);
    bandedSolution_.assign (n, 0.0);
}

void Circuit::buildSystemMatrix()
{
    const int n = unknownCount();
    if (n == 0)
        return;

    A0_ = Matrix (n, n);
    formTransientMatrix (A0_);
    for (int p : floatingUnknowns_)
        A0_ (p, p) += floatingConductance;

    nonlinearEntries_.clear();
    if (! hasNonlinear_)
        return;

    // The Newton iteration clears and adds only the positions the probe
    // found; until then Gnl and Cnl keep the probe's values.
    probeNonlinear();
    // Row-major list of the positions the probe stamped; Newton resets and refills only these.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (isPresent (Gnl_ (i, j)) || isPresent (Cnl_ (i, j)))
                nonlinearEntries_.emplace_back (i, j);

    indexNewtonSystem();
}

void Circuit::indexNewtonSystem()
{
    const int n = unknownCount();
    // Offsets are row-major, so with n = 9 the entry (2, 3) sits at 21 in A.
    const std::vector<int> position = positionsUnder (ordering_);

    Matrix isEntry (n, n);
    entryOffsets_.clear();
    bandedEntryOffsets_.clear();
    for (const auto& [i, j] : nonlinearEntries_)
    {
        isEntry (i, j) = 1.0;
        entryOffsets_.push_back (i * n + j);
        bandedEntryOffsets_.push_back (position[i] * n + position[j]);
    }

    // Devices write Gnl and Cnl only at the nonlinear entries.
    systemRows_ = SparseRows::collect (
        n, [&] (int i, int j)
        { return A0_ (i, j) != 0.0 || isEntry (i, j) != 0.0; });
    // Holds the capacitors alone, for the history that stays fixed within a step.
    capacitorRows_ = SparseRows::collect (n, [&] (int i, int j)
                                          { return C_ (i, j) != 0.0; });
    capacitanceRows_ = SparseRows::collect (
        n, [&] (int i, int j)
        { return C_ (i, j) != 0.0 || isEntry (i, j) != 0.0; });

    // Permuted once per preparation; each Newton iteration copies it and overwrites only the
    // nonlinear entries.
    bandedA0_ = Matrix (n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            bandedA0_ (i, j) = A0_ (ordering_[i], ordering_[j]);
}

} // namespace wirn
