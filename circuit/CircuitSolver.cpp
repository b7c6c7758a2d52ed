// Transient stepping, Newton-Raphson and the DC operating point of Circuit.

#include "circuit/Circuit.h"

#include <algorithm>
#include <cmath>

namespace wirn
{

namespace
{
    constexpr int maxNewtonIterations = 30;
    constexpr int cautiousNewtonIterations = 3; // iterations limited to the small step
    constexpr double cautiousStepLimit = 0.2;   // volts or amperes per iteration
    constexpr double newtonStepLimit = 1.0;
    constexpr double newtonTolerance = 1e-6;

    constexpr int maxOperatingPointIterations = 1000;
    constexpr double operatingPointStepLimit = 0.5;
    constexpr double operatingPointTolerance = 1e-8;
    constexpr double operatingPointDt = 1e9; // capacitors open

    double largestMagnitude (const std::vector<double>& v)
    {
        double largest = 0.0;
        for (double value : v)
            largest = std::max (largest, std::abs (value));
        return largest;
    }
} // namespace

void Circuit::applySources (double t)
{
    std::fill (s_.begin(), s_.end(), 0.0);
    StampContext context;
    context.rhs = &s_;
    context.numNodes = numNodes_;
    context.dt = dt_;
    context.perSample = true;
    for (int i = 0; i < numComponents_; ++i)
    {
        context.sourceIndex = i;
        context.sourceValue = sourceValues_[i];
        components_[i]->stamp (context, t);
    }
}

StampContext Circuit::deviceContext (double stepDt)
{
    StampContext context;
    context.Gnl = &Gnl_;
    context.Cnl = &Cnl_;
    context.iNl = &iNl_;
    context.x = &xNew_;
    context.numNodes = numNodes_;
    context.dt = stepDt;
    return context;
}

void Circuit::stampDevices (StampContext& context)
{
    for (Component* device : nonlinearComponents_)
        device->stampNonlinear (context);
}

void Circuit::step()
{
    time_ += dt_;
    applySources (time_);
    std::copy (x_.begin(), x_.end(), xNew_.begin());

    if (hasNonlinear_)
    {
        newtonSolve();
    }
    else if (linearFactorsValid_)
    {
        C_.multiply (x_, history_);
        for (size_t i = 0; i < history_.size(); ++i)
            history_[i] = invDt_ * history_[i] + s_[i];
        A_.luSolve (pivots_, history_, xNew_);
    }

    std::copy (xNew_.begin(), xNew_.end(), x_.begin());
    for (int i = 0; i < numComponents_; ++i)
        components_[i]->update (xNew_, dt_);
}

bool Circuit::formNewtonMatrix()
{
    // A <- A0, then the device terms added at the nonlinear entries. Away from
    // the entries A keeps A0 until a dense factorisation overwrites it.
    if (! systemMatrixIsA0_)
    {
        std::copy (A0_.data.begin(), A0_.data.end(), A_.data.begin());
        systemMatrixIsA0_ = true;
    }
    const double* const a0 = A0_.data.data();
    const double* const cnl = Cnl_.data.data();
    const double* const gnl = Gnl_.data.data();
    double* const a = A_.data.data();
    const double invDt = invDt_;
    bool deviceCapacitance = false;
    for (int offset : entryOffsets_)
    {
        a[offset] = a0[offset] + (invDt * cnl[offset] + gnl[offset]);
        deviceCapacitance |= cnl[offset] != 0.0;
    }
    return deviceCapacitance;
}

void Circuit::computeCapacitorHistory()
{
    // (1/dt) C x at the previous step's solution. Without capacitors it is
    // 0 throughout, as the preparation left it.
    if (capacitorRows_.columns.empty())
        return;
    capacitorRows_.multiply (C_, x_, capacitorHistory_);
    for (double& h : capacitorHistory_)
        h *= invDt_;
}

void Circuit::computeHistory()
{
    // history = (1/dt) (C + Cnl) x at the previous step's solution.
    const int n = unknownCount();
    const double* const cnl = Cnl_.data.data();
    const double* const c = C_.data.data();
    const std::vector<int>& rowStart = capacitanceRows_.rowStart;
    for (int i = 0; i < n; ++i)
    {
        double sum = 0.0;
        for (int p = rowStart[i]; p < rowStart[i + 1]; ++p)
        {
            const int j = capacitanceRows_.columns[p];
            sum += (cnl[i * n + j] + c[i * n + j]) * x_[j];
        }
        history_[i] = sum * invDt_;
    }
}

double Circuit::computeResidual (const std::vector<double>& history)
{
    // dx = -residual, residual = A xNew - (history + (s + iNl)) over the
    // positions where A may be non-zero. Returns the largest magnitude of the
    // residual, for the convergence test.
    const int n = unknownCount();
    const double* const a = A_.data.data();
    const double* const v = xNew_.data();
    const int* const columns = systemRows_.columns.data();
    const int* const rowEnd = systemRows_.rowStart.data() + 1;
    double largest = 0.0;
    int p = 0;
    for (int i = 0; i < n; ++i)
    {
        const double* const row = a + i * n;
        double sum = 0.0;
        for (; p < rowEnd[i]; ++p)
            sum += row[columns[p]] * v[columns[p]];
        const double residual = sum - (history[i] + (s_[i] + iNl_[i]));
        dx_[i] = -residual;
        largest = std::max (largest, std::abs (residual));
    }
    return largest;
}

void Circuit::formOperatingPointMatrix()
{
    systemMatrixIsA0_ = false;
    for (size_t k = 0; k < A_.data.size(); ++k)
        A_.data[k] = G_.data[k] + Gnl_.data[k];
}

void Circuit::newtonSolve()
{
    computeCapacitorHistory();
    StampContext context = deviceContext (dt_);
    for (int k = 0; k < maxNewtonIterations; ++k)
    {
        lastNewtonIterations_ = k + 1;

        for (int offset : entryOffsets_)
        {
            Gnl_.data[offset] = 0.0;
            Cnl_.data[offset] = 0.0;
        }
        std::fill (iNl_.begin(), iNl_.end(), 0.0);
        stampDevices (context);

        const bool deviceCapacitance = formNewtonMatrix();

        // The banded factors do not depend on the residual. Factored first,
        // their long chain of dependent divisions runs while the processor
        // works through the residual's independent arithmetic.
        const bool bandedFactors = useBanded_ && factorBanded();

        // While the devices stamp no capacitance the history is the
        // capacitors' part alone, the same in every iteration of the step.
        if (deviceCapacitance)
            computeHistory();
        const std::vector<double>& history = deviceCapacitance ? history_ : capacitorHistory_;
        const double r = computeResidual (history);

        if (bandedFactors)
            solveBanded();
        else if (! solveDense ([this]
                               { formNewtonMatrix(); }))
            return; // xNew keeps the previous iteration's value

        const double limit = k < cautiousNewtonIterations ? cautiousStepLimit : newtonStepLimit;
        const double m = applyDampedUpdate (limit);
        if (m < newtonTolerance && r < newtonTolerance)
            return;
    }
}

bool Circuit::factorBanded()
{
    // bandedA = A in the banded order: A0's part is permuted once per
    // preparation, the nonlinear entries are copied over it.
    std::copy (bandedA0_.data.begin(), bandedA0_.data.end(), bandedA_.data.begin());
    for (size_t e = 0; e < entryOffsets_.size(); ++e)
        bandedA_.data[bandedEntryOffsets_[e]] = A_.data[entryOffsets_[e]];
    return bandedA_.bandedLuDecompose (bandwidth_);
}

void Circuit::solveBanded()
{
    const int n = unknownCount();
    for (int i = 0; i < n; ++i)
        bandedRhs_[i] = dx_[ordering_[i]];
    bandedA_.bandedLuSolve (bandedRhs_, bandedSolution_, bandwidth_);
    for (int i = 0; i < n; ++i)
        dx_[ordering_[i]] = bandedSolution_[i];
}

bool Circuit::factorSystemMatrix()
{
    systemMatrixIsA0_ = false; // factored in place
    return A_.luDecompose (pivots_);
}

void Circuit::formTransientMatrix (Matrix& m) const
{
    for (size_t k = 0; k < m.data.size(); ++k)
        m.data[k] = invDt_ * C_.data[k] + G_.data[k];
}

template <typename FormMatrix>
bool Circuit::factorWithRescue (FormMatrix formMatrix)
{
    if (factorSystemMatrix())
        return true;

    formMatrix();
    for (int i = 0; i < A_.rows; ++i)
        A_ (i, i) += diagonalRescue;
    return factorSystemMatrix();
}

void Circuit::factorLinearSystem()
{
    // A circuit whose C/dt + G is singular, such as one with a node that
    // nothing connects, is factored with a small conductance added on the
    // diagonal; when even that fails its steps keep the solution unchanged.
    const auto formMatrix = [this]
    { formTransientMatrix (A_); };
    formMatrix();
    linearFactorsValid_ = factorWithRescue (formMatrix);
}

template <typename FormMatrix>
bool Circuit::solveDense (FormMatrix formMatrix)
{
    if (! factorWithRescue (formMatrix))
        return false;

    std::copy (dx_.begin(), dx_.end(), solveRhs_.begin());
    A_.luSolve (pivots_, solveRhs_, dx_);
    return true;
}

double Circuit::applyDampedUpdate (double limit)
{
    // The convergence tests use the undamped update's size.
    const double m = largestMagnitude (dx_);
    const double scale = m > limit ? limit / m : 1.0;
    for (size_t i = 0; i < xNew_.size(); ++i)
        xNew_[i] += scale * dx_[i];
    return m;
}

void Circuit::solveOperatingPoint()
{
    if (! hasNonlinear_)
        return;

    applySources (0.0);
    std::fill (xNew_.begin(), xNew_.end(), 0.0);
    StampContext context = deviceContext (operatingPointDt);

    for (int k = 0; k < maxOperatingPointIterations; ++k)
    {
        Gnl_.setZero();
        Cnl_.setZero();
        std::fill (iNl_.begin(), iNl_.end(), 0.0);
        stampDevices (context);
        formOperatingPointMatrix();

        // The residual A xNew - (s + iNl), its negation the right-hand side.
        A_.multiply (xNew_, dx_);
        double r = 0.0;
        for (size_t i = 0; i < dx_.size(); ++i)
        {
            const double residual = dx_[i] - (s_[i] + iNl_[i]);
            dx_[i] = -residual;
            r = std::max (r, std::abs (residual));
        }

        if (! solveDense ([this]
                          { formOperatingPointMatrix(); }))
            return; // gives up: x stays as it was

        const double m = applyDampedUpdate (operatingPointStepLimit);
        if (m < operatingPointTolerance && r < operatingPointTolerance)
        {
            std::copy (xNew_.begin(), xNew_.end(), x_.begin());
            for (int i = 0; i < numComponents_; ++i)
                components_[i]->update (xNew_, operatingPointDt);
            return;
        }
    }
}

} // namespace wirn
