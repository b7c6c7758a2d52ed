#pragma once

#include "circuit/Component.h"
#include "circuit/Matrix.h"
#include "circuit/SparseRows.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wirn
{

// Netlist and state of the modified-nodal-analysis circuit simulator.
//
// Ground is node 0; named nodes are numbered from 1 in the order they were
// added. The system's variables are the node voltages followed by the extra
// variables of the elements (voltage-source branch currents). Capacitors are
// integrated with backward Euler, transistors are solved per step with damped
// Newton-Raphson, and each linear system goes to a banded LU in reverse
// Cuthill-McKee order when that makes the band narrow, else to a dense LU.
//
// Use: add nodes and elements, prepare for a sample rate, optionally solve the
// DC operating point, then per sample set the source value, step and read
// node voltages. Nothing throws (apart from allocation) and nothing is
// reported: a step that does not converge keeps its last iterate.
class Circuit
{
public:
    Circuit() = default;
    Circuit (Circuit&&) noexcept = default;
    Circuit& operator= (Circuit&&) noexcept = default;
    Circuit (const Circuit&) = delete;
    Circuit& operator= (const Circuit&) = delete;

    // Number of the node with this name, adding it when new.
    int addNode (const std::string& name);

    // 0 for "gnd", "0" and names never added; else the node's number.
    int findNode (const std::string& name) const;

    // Hands the element its extra variables and takes ownership of it.
    void addComponent (std::unique_ptr<Component> component);

    // Index of the first element of that name in order of addition, or -1.
    int findComponent (const std::string& name) const;

    // Sizes and assembles the system for this sample rate; starts afresh at
    // time 0 with every variable and every source value 0. Nodes and elements
    // added later take part only after the next preparation.
    void prepare (double sampleRate);

    // Replaces the solution with the DC operating point (capacitors open)
    // when it can be found; does nothing for a circuit without nonlinear
    // elements.
    void solveOperatingPoint();

    // Per-sample value that the element at componentIndex adds to its source,
    // in force from the next step on. An index outside the elements prepared
    // is ignored.
    void setSourceValue (int componentIndex, double value);

    // Advances the circuit by one time step.
    void step();

    // Voltage of a node in the latest iterate; 0 for ground and for numbers
    // outside the prepared nodes.
    double nodeVoltage (int node) const;

    // Results of the preparation and of the last step, for inspection.
    int nodeCount() const { return static_cast<int> (nodeNames_.size()); }
    int unknownCount() const { return A_.rows; }
    int extraUnknownCount() const { return extraUnknownCount_; }
    bool hasNonlinear() const { return hasNonlinear_; }
    const std::vector<int>& floatingUnknowns() const { return floatingUnknowns_; }
    const std::vector<std::pair<int, int>>& nonlinearEntries() const { return nonlinearEntries_; }
    const std::vector<double>& sourceValues() const { return sourceValues_; }
    const std::vector<int>& ordering() const { return ordering_; }
    int bandwidth() const { return bandwidth_; }
    bool useBanded() const { return useBanded_; }
    const Matrix& sparsityPattern() const { return pattern_; }
    const Matrix& constantSystemMatrix() const { return A0_; }
    double time() const { return time_; }
    int lastNewtonIterations() const { return lastNewtonIterations_; }

    // The banded solver is worth trying when the band is narrower than 0.7 n.
    static bool bandedSolverPays (int bandwidth, int unknowns) { return bandwidth * 10 < unknowns * 7; }

private:
    // Added to the diagonal when a system cannot be factored as it is.
    static constexpr double diagonalRescue = 1e-12;

    void stampLinear();
    void analyseSparsity();
    void buildSystemMatrix();
    void probeNonlinear();
    void indexNewtonSystem();
    void factorLinearSystem();

    void applySources (double t);
    void newtonSolve();
    StampContext deviceContext (double stepDt); // for the devices' linearisation at xNew
    void stampDevices (StampContext& context);
    void computeCapacitorHistory();
    void computeHistory();
    bool formNewtonMatrix(); // true when the devices stamped a capacitance
    double computeResidual (const std::vector<double>& history);
    void formOperatingPointMatrix();
    bool factorBanded(); // forms bandedA from A and factors it
    void solveBanded();  // dx <- solution of A d = dx with the banded factors
    double applyDampedUpdate (double limit);

    void formTransientMatrix (Matrix& m) const; // m = (1/dt) C + G
    bool factorSystemMatrix();
    // Factors A; a singular A is formed again by formMatrix and factored
    // once more with diagonalRescue added on the diagonal.
    template <typename FormMatrix>
    bool factorWithRescue (FormMatrix formMatrix);
    template <typename FormMatrix>
    bool solveDense (FormMatrix formMatrix);

    // Netlist.
    std::vector<std::string> nodeNames_;
    std::vector<std::unique_ptr<Component>> components_;
    int extraUnknownCount_ = 0;

    // What the last preparation took in: nodes and elements added since then
    // wait for the next one.
    int numNodes_ = 0;
    int numComponents_ = 0;
    bool hasNonlinear_ = false;
    std::vector<Component*> nonlinearComponents_; // owned by components_

    // Time.
    double dt_ = 0.0;
    double invDt_ = 0.0;
    double time_ = 0.0;

    // System matrices, n x n.
    Matrix G_, C_, Gnl_, Cnl_;
    Matrix A_;  // working system matrix, factored in place
    Matrix A0_; // constant part of the transient system matrix
    Matrix pattern_;
    Matrix bandedA_;
    Matrix bandedA0_; // A0 in the banded order

    // Sparsity analysis.
    std::vector<int> floatingUnknowns_;
    std::vector<std::pair<int, int>> nonlinearEntries_;
    std::vector<int> ordering_;
    int bandwidth_ = 0;
    bool useBanded_ = false;
    bool linearFactorsValid_ = false;

    // Index of the Newton system, built with the nonlinear entries: where
    // the entries sit in A and in bandedA, and which positions of A, of C
    // and of C + Cnl may be non-zero.
    std::vector<int> entryOffsets_;
    std::vector<int> bandedEntryOffsets_;
    SparseRows systemRows_;
    SparseRows capacitorRows_;
    SparseRows capacitanceRows_;
    bool systemMatrixIsA0_ = false; // A equals A0 away from the nonlinear entries

    // Vectors, n entries.
    std::vector<double> bandedRhs_, bandedSolution_;
    std::vector<double> s_, iNl_;
    std::vector<double> x_, xNew_;
    std::vector<double> dx_, history_, capacitorHistory_, solveRhs_;
    std::vector<int> pivots_;
    std::vector<double> sourceValues_; // one per element

    int lastNewtonIterations_ = 0;
};

} // namespace wirn
