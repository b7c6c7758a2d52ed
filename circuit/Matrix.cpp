#include "circuit/Matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace wirn
{

namespace
{
// A pivot whose magnitude is below this ends a factorisation.
constexpr double minPivot = 1e-30;

bool isPresent(double entry)
{
    return std::abs(entry) > patternThreshold;
}
} // namespace

Matrix::Matrix(int numRows, int numCols)
    : rows(numRows), cols(numCols), data(numRows * numCols, 0.0)
{
}

void Matrix::setZero()
{
    std::fill(data.begin(), data.end(), 0.0);
}

bool Matrix::luDecompose(std::vector<int>& pivots)
{
    const int n = rows;
    pivots.resize(n);
    std::iota(pivots.begin(), pivots.end(), 0);

    double* const a = data.data();
    for (int i = 0; i < n; ++i)
    {
        int p = i;
        double largest = std::abs(a[i * cols + i]);
        for (int k = i + 1; k < n; ++k)
        {
            const double magnitude = std::abs(a[k * cols + i]);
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
            std::swap_ranges(a + i * cols, a + i * cols + n, a + p * cols);
            std::swap(pivots[i], pivots[p]);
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

void Matrix::luSolve(const std::vector<int>& pivots, const std::vector<double>& b,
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

void Matrix::multiply(const std::vector<double>& x, std::vector<double>& y) const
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

int Matrix::bandwidthUnder(const std::vector<int>& ordering) const
{
    const int n = rows;
    std::vector<int> position(n);
    for (int k = 0; k < n; ++k)
        position[ordering[k]] = k;

    int bandwidth = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (isPresent((*this)(i, j)))
                bandwidth = std::max(bandwidth, std::abs(position[i] - position[j]));
    return bandwidth;
}

bool Matrix::bandedLuDecompose(int w)
{
    const int n = rows;
    double* const a = data.data();
    for (int i = 0; i < n; ++i)
    {
        const double* const pivotRow = a + i * cols;
        if (std::abs(pivotRow[i]) < minPivot)
            return false;

        const int end = std::min(n, i + w + 1);
        const double r = 1.0 / pivotRow[i];
        for (int j = i + 1; j < end; ++j)
        {
            double* const row = a + j * cols;
            double m = row[i];
            if (std::abs(m) < minPivot)
                continue;
            m *= r;
            row[i] = m;
            // A zero in the pivot row would subtract only a zero: circuit
            // matrices are sparse within their band too.
            for (int k = i + 1; k < end; ++k)
                if (pivotRow[k] != 0.0)
                    row[k] -= m * pivotRow[k];
        }
    }
    return true;
}

void Matrix::bandedLuSolve(const std::vector<double>& b, std::vector<double>& x, int w) const
{
    const int n = rows;
    const double* const a = data.data();
    std::copy(b.begin(), b.begin() + n, x.begin());

    // Zero factor entries would add only zeros to the sums and are skipped.
    double* const v = x.data();
    for (int k = 1; k < n; ++k)
    {
        const double* const row = a + k * cols;
        double sum = 0.0;
        for (int l = std::max(0, k - w); l < k; ++l)
            if (row[l] != 0.0)
                sum += row[l] * v[l];
        v[k] -= sum;
    }

    for (int i = n - 1; i >= 0; --i)
    {
        const double* const row = a + i * cols;
        const int end = std::min(n, i + w + 1);
        double sum = 0.0;
        for (int j = i + 1; j < end; ++j)
            if (row[j] != 0.0)
                sum += row[j] * v[j];
        v[i] = (v[i] - sum) / row[i];
    }
}

std::vector<int> reverseCuthillMcKee(const Matrix& pattern)
{
    const int n = pattern.rows;
    std::vector<std::vector<int>> neighbours(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (j != i && isPresent(pattern(i, j)))
                neighbours[i].push_back(j);

    const auto degree = [&neighbours](int v) { return neighbours[v].size(); };

    std::vector<bool> visited(n, false);
    std::vector<int> order;
    order.reserve(n);
    std::vector<int> fresh;

    while (static_cast<int>(order.size()) < n)
    {
        // Some variable is unvisited while the order is short of n.
        int start = -1;
        for (int v = 0; v < n; ++v)
            if (!visited[v] && (start < 0 || degree(v) < degree(start)))
                start = v;

        // Variables leave the queue in the order they joined it and join the
        // order as they leave, so the tail of the order is the queue itself.
        visited[start] = true;
        order.push_back(start);
        for (size_t front = order.size() - 1; front < order.size(); ++front)
        {
            fresh.clear();
            for (int v : neighbours[order[front]])
                if (!visited[v])
                    fresh.push_back(v);
            std::stable_sort(fresh.begin(), fresh.end(),
                             [&degree](int p, int q) { return degree(p) < degree(q); });
            for (int v : fresh)
            {
                visited[v] = true;
                order.push_back(v);
            }
        }
    }

    std::reverse(order.begin(), order.end());
    return order;
}

} // namespace wirn
