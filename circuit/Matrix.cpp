#include "circuit/Matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <type_traits>

namespace wirn
{

namespace
{
    // A pivot whose magnitude is below this ends a factorisation.
    constexpr double minPivot = 1e-30;
} // namespace

Matrix::Matrix (int numRows, int numCols)
    : rows (numRows), cols (numCols), data (numRows * numCols, 0.0)
{
}

void Matrix::setZero()
{
    std::fill (data.begin(), data.end(), 0.0);
}

bool Matrix::luDecompose (std::vector<int>& pivots)
{
    const int n = rows;
    pivots.resize (n);
    std::iota (pivots.begin(), pivots.end(), 0);

    double* const a = data.data();
    for (int i = 0; i < n; ++i)
    {
        int p = i;
        double largest = std::abs (a[i * cols + i]);
        for (int k = i + 1; k < n; ++k)
        {
            const double magnitude = std::abs (a[k * cols + i]);
            if (magnitude > largest)
            {
                largest = magnitude;
                p = k;
            }
        }

        if (largest < minPivot)
            return false;

        if (p != i)
        {
            std::swap_ranges (a + i * cols, a + i * cols + n, a + p * cols);
            std::swap (pivots[i], pivots[p]);
        }

        if (i == n - 1)
            break;

        const double* const pivotRow = a + i * cols;
        const double r = 1.0 / pivotRow[i];
        for (int k = i + 1; k < n; ++k)
        {
            double* const row = a + k * cols;
            row[i] *= r;
            const double multiplier = row[i];
            for (int l = i + 1; l < n; ++l)
                row[l] -= pivotRow[l] * multiplier;
        }
    }
    return true;
}

void Matrix::luSolve (const std::vector<int>& pivots, const std::vector<double>& b,
                      std::vector<double>& x) const
{
    const int n = rows;
    const double* const a = data.data();
    for (int i = 0; i < n; ++i)
        x[i] = b[pivots[i]];

    double* const v = x.data();
    for (int j = 1; j < n; ++j)
    {
        const double* const row = a + j * cols;
        double sum = 0.0;
        for (int k = 0; k < j; ++k)
            sum += row[k] * v[k];
        v[j] -= sum;
    }

    for (int j = n - 1; j >= 0; --j)
    {
        const double* const row = a + j * cols;
        double sum = 0.0;
        for (int k = j + 1; k < n; ++k)
            sum += row[k] * v[k];
        v[j] = (v[j] - sum) / row[j];
    }
}

void Matrix::multiply (const std::vector<double>& x, std::vector<double>& y) const
{
    const int n = rows;
    const double* const a = data.data();
    const double* const v = x.data();
    for (int i = 0; i < n; ++i)
    {
        const double* const row = a + i * cols;
        double sum = 0.0;
        for (int j = 0; j < n; ++j)
            sum += row[j] * v[j];
        y[i] = sum;
    }
}

int Matrix::bandwidthUnder (const std::vector<int>& ordering) const
{
    const int n = rows;
    const std::vector<int> position = positionsUnder (ordering);

    int bandwidth = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (isPresent ((*this) (i, j)))
                bandwidth = std::max (bandwidth, std::abs (position[i] - position[j]));
    return bandwidth;
}

namespace
{
    // The circuits' bands are a few entries wide. The banded kernels take the
    // half-width either as a compile-time constant (FixedWidth, up to 4), for
    // which the loops across the band unroll into straight code, or as a plain
    // int for any other width. Every form performs the same operations in the
    // same order.
    template <int W>
    using FixedWidth = std::integral_constant<int, W>;

    // Eliminates the reach rows below the pivot row from the reach columns right
    // of its diagonal, and returns the next row's diagonal entry as the
    // elimination left it: the next pivot.
    //
    // The factorisation is a chain, each pivot waiting for the elimination of the
    // one before; handing the next pivot over in a register spares the chain a
    // store and a reload at every row.
    template <typename Reach>
    double eliminateBelow (double* pivotRow, int cols, int i, Reach reach, double pivot)
    {
        double nextPivot = pivotRow[cols + i + 1];
        const double r = 1.0 / pivot;
        for (int below = 1; below <= reach; ++below)
        {
            double* const row = pivotRow + below * cols;
            double multiplier = row[i];
            if (std::abs (multiplier) < minPivot)
                continue;
            multiplier *= r;
            row[i] = multiplier;
            // A zero in the pivot row would subtract only a zero: circuit
            // matrices are sparse within their band too.
            for (int k = i + 1; k <= i + reach; ++k)
                if (pivotRow[k] != 0.0)
                    row[k] -= multiplier * pivotRow[k];
            if (below == 1)
                nextPivot = row[i + 1];
        }
        return nextPivot;
    }

    // Rows whose band lies wholly inside the matrix reach w rows and columns,
    // the last ones fewer.
    template <typename Width>
    bool decomposeBand (Matrix& m, Width w)
    {
        const int n = m.rows;
        const int cols = m.cols;
        double* const a = m.data.data();
        double pivot = n > 0 ? a[0] : 0.0; // a[i * cols + i] at row i
        for (int i = 0; i < n; ++i)
        {
            if (std::abs (pivot) < minPivot)
                return false;

            if (i + 1 == n)
                break;

            double* const pivotRow = a + i * cols;
            if (i + w < n)
                pivot = eliminateBelow (pivotRow, cols, i, w, pivot);
            else
                pivot = eliminateBelow (pivotRow, cols, i, n - 1 - i, pivot);
        }
        return true;
    }

    // In the substitutions zero factor entries would add only zeros to the sums
    // and are skipped.

    void solveBand (const Matrix& m, const std::vector<double>& b, std::vector<double>& x, int w)
    {
        const int n = m.rows;
        const int cols = m.cols;
        const double* const a = m.data.data();
        std::copy (b.begin(), b.begin() + n, x.begin());

        double* const v = x.data();
        for (int k = 1; k < n; ++k)
        {
            const double* const row = a + k * cols;
            double sum = 0.0;
            for (int l = std::max (0, k - w); l < k; ++l)
                if (row[l] != 0.0)
                    sum += row[l] * v[l];
            v[k] -= sum;
        }

        for (int i = n - 1; i >= 0; --i)
        {
            const double* const row = a + i * cols;
            const int end = std::min (n, i + w + 1);
            double sum = 0.0;
            for (int j = i + 1; j < end; ++j)
                if (row[j] != 0.0)
                    sum += row[j] * v[j];
            v[i] = (v[i] - sum) / row[i];
        }
    }

    // The same for a fixed width W. Each value of the solution waits for the W
    // solved before it; they are handed on in registers, newest first, rather
    // than read back from x, which would add a store and a reload to every link
    // of that chain.
    template <int W>
    void solveBand (const Matrix& m, const std::vector<double>& b, std::vector<double>& x, FixedWidth<W>)
    {
        const int n = m.rows;
        const int cols = m.cols;
        const double* const a = m.data.data();
        double* const v = x.data();

        // recent[d - 1] is the value solved d positions back along the pass.
        double recent[W] = {};
        const auto pushRecent = [&recent] (double value)
        {
            for (int d = W - 1; d > 0; --d)
                recent[d] = recent[d - 1];
            recent[0] = value;
        };

        if (n > 0)
            pushRecent (v[0] = b[0]);
        for (int k = 1; k < n; ++k)
        {
            const double* const row = a + k * cols;
            double sum = 0.0;
            for (int d = W; d >= 1; --d) // columns k - d in ascending order
                if (d <= k && row[k - d] != 0.0)
                    sum += row[k - d] * recent[d - 1];
            pushRecent (v[k] = b[k] - sum);
        }

        for (int i = n - 1; i >= 0; --i)
        {
            const double* const row = a + i * cols;
            double sum = 0.0;
            for (int d = 1; d <= W; ++d) // columns i + d in ascending order
                if (i + d < n && row[i + d] != 0.0)
                    sum += row[i + d] * recent[d - 1];
            pushRecent (v[i] = (v[i] - sum) / row[i]);
        }
    }
} // namespace

bool Matrix::bandedLuDecompose (int w)
{
    switch (w)
    {
        case 1:
            return decomposeBand (*this, FixedWidth<1> {});
        case 2:
            return decomposeBand (*this, FixedWidth<2> {});
        case 3:
            return decomposeBand (*this, FixedWidth<3> {});
        case 4:
            return decomposeBand (*this, FixedWidth<4> {});
        default:
            return decomposeBand (*this, w);
    }
}

void Matrix::bandedLuSolve (const std::vector<double>& b, std::vector<double>& x, int w) const
{
    switch (w)
    {
        case 1:
            return solveBand (*this, b, x, FixedWidth<1> {});
        case 2:
            return solveBand (*this, b, x, FixedWidth<2> {});
        case 3:
            return solveBand (*this, b, x, FixedWidth<3> {});
        case 4:
            return solveBand (*this, b, x, FixedWidth<4> {});
        default:
            return solveBand (*this, b, x, w);
    }
}

std::vector<int> positionsUnder (const std::vector<int>& ordering)
{
    std::vector<int> position (ordering.size());
    for (size_t k = 0; k < ordering.size(); ++k)
        position[ordering[k]] = static_cast<int> (k);
    return position;
}

std::vector<int> reverseCuthillMcKee (const Matrix& pattern)
{
    const int n = pattern.rows;
    std::vector<std::vector<int>> neighbours (n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (j != i && isPresent (pattern (i, j)))
                neighbours[i].push_back (j);

    const auto degree = [&neighbours] (int v)
    { return neighbours[v].size(); };

    std::vector<bool> visited (n, false);
    std::vector<int> order;
    order.reserve (n);
    std::vector<int> fresh;

    while (static_cast<int> (order.size()) < n)
    {
        // Some variable is unvisited while the order is short of n.
        int start = -1;
        for (int v = 0; v < n; ++v)
            if (! visited[v] && (start < 0 || degree (v) < degree (start)))
                start = v;

        // Variables leave the queue in the order they joined it and join the
        // order as they leave, so the tail of the order is the queue itself.
        visited[start] = true;
        order.push_back (start);
        for (size_t front = order.size() - 1; front < order.size(); ++front)
        {
            fresh.clear();
            for (int v : neighbours[order[front]])
                if (! visited[v])
                    fresh.push_back (v);
            std::stable_sort (fresh.begin(), fresh.end(),
                              [&degree] (int p, int q)
                              { return degree (p) < degree (q); });
            for (int v : fresh)
            {
                visited[v] = true;
                order.push_back (v);
            }
        }
    }

    std::reverse (order.begin(), order.end());
    return order;
}

} // namespace wirn
