#pragma once

#include <cmath>
#include <vector>

namespace wirn
{

// Dense row-major matrix of doubles with the in-place solvers of the circuit
// simulator. Every operation treats the matrix as square of order rows and
// works on storage the caller keeps between calls, so solving the same system
// size again allocates nothing.
struct Matrix
{
    int rows = 0;
    int cols = 0;             // also the row stride
    std::vector<double> data; // entry (r, c) at data[r * cols + c]

    Matrix() = default;
    Matrix (int numRows, int numCols);

    double& operator() (int r, int c) { return data[r * cols + c]; }
    double operator() (int r, int c) const { return data[r * cols + c]; }

    // Sets every entry to 0.
    void setZero();

    // LU factorisation with row pivoting, in place: the unit lower factor's
    // multipliers below the diagonal, the upper factor on and above it.
    // pivots[k] is the original index of the row that ended up in row k.
    // Returns false as soon as a pivot's magnitude is below 1e-30, leaving the
    // matrix and pivots partly factored.
    bool luDecompose (std::vector<int>& pivots);

    // Solves with the factors of luDecompose; b and x are distinct, length n.
    void luSolve (const std::vector<int>& pivots, const std::vector<double>& b,
                  std::vector<double>& x) const;

    // y = M * x, both of length n.
    void multiply (const std::vector<double>& x, std::vector<double>& y) const;

    // Bandwidth of this sparsity pattern when variable ordering[k] sits at
    // position k: the largest position distance between two present entries.
    int bandwidthUnder (const std::vector<int>& ordering) const;

    // LU factorisation without pivoting restricted to the band of half-width
    // w; entries outside the band are neither read nor written. Returns false
    // as soon as a diagonal entry's magnitude is below 1e-30.
    bool bandedLuDecompose (int w);

    // Solves with the factors of bandedLuDecompose for the same w.
    void bandedLuSolve (const std::vector<double>& b, std::vector<double>& x, int w) const;
};

// An entry of a matrix counts as present in a sparsity pattern above this.
constexpr double patternThreshold = 1e-30;

inline bool isPresent (double entry)
{
    return std::abs (entry) > patternThreshold;
}

// Where each variable stands under an ordering (entry k the variable placed
// at position k): the inverse permutation.
std::vector<int> positionsUnder (const std::vector<int>& ordering);

// Reverse Cuthill-McKee ordering of a sparsity pattern: entry k of the result
// is the variable placed at position k. Only row i gives the neighbours of
// variable i; the pattern is not symmetrised.
std::vector<int> reverseCuthillMcKee (const Matrix& pattern);

} // namespace wirn
