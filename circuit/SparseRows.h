#pragma once

#include "circuit/Matrix.h"

#include <vector>

namespace wirn
{

// The positions of an n x n matrix that may hold a non-zero, row by row in
// ascending column. A product with a finite vector taken over them adds the
// same terms in the same order as the dense product, which only adds exact
// zeros besides, so both give the same result.
struct SparseRows
{
    std::vector<int> rowStart; // n + 1 entries; row i is columns[rowStart[i] .. rowStart[i + 1])
    std::vector<int> columns;

    // Collects the positions (i, j) of an n x n matrix for which mayBeNonZero(i, j).
    template <typename Predicate>
    static SparseRows collect (int n, Predicate mayBeNonZero)
    {
        SparseRows rows;
        rows.rowStart.reserve (n + 1);
        rows.rowStart.push_back (0);
        for (int i = 0; i < n; ++i)
        {
            for (int j = 0; j < n; ++j)
                if (mayBeNonZero (i, j))
                    rows.columns.push_back (j);
            rows.rowStart.push_back (static_cast<int> (rows.columns.size()));
        }
        return rows;
    }

    // y = m * x over the positions.
    void multiply (const Matrix& m, const std::vector<double>& x, std::vector<double>& y) const
    {
        const int n = static_cast<int> (rowStart.size()) - 1;
        for (int i = 0; i < n; ++i)
        {
            const double* const row = m.data.data() + i * m.cols;
            double sum = 0.0;
            for (int p = rowStart[i]; p < rowStart[i + 1]; ++p)
                sum += row[columns[p]] * x[columns[p]];
            y[i] = sum;
        }
    }
};

} // namespace wirn
