/*
 * Checks the Matrix routines: pivoted LU (luDecompose, then luSolve), the matrix-vector product,
 * the reverse Cuthill-McKee ordering with bandwidthUnder, and the unpivoted banded LU
 * (bandedLuDecompose, then bandedLuSolve). Both factorisations work in place, keep multipliers
 * below the diagonal and U on and above it in the row-major data, and fail when a pivot's
 * magnitude falls below 1e-30. Several tests compare raw bits to pin down that the banded routines
 * do the same arithmetic at any width covering the band, and match the dense ones when no rows are
 * exchanged.
 */
#include "circuit/Matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <vector>

namespace
{
using wirn::Matrix;

// The order is taken from the number of rows.
Matrix makeMatrix (std::initializer_list<std::initializer_list<double>> rowList)
{
    const int n = static_cast<int> (rowList.size());
    Matrix m (n, n);
    int r = 0;
    for (const auto& row : rowList)
    {
        int c = 0;
        for (double value : row)
            m (r, c++) = value;
        ++r;
    }
    return m;
}

// Symmetric 0/1 pattern of order n with the given undirected edges.
Matrix makePattern (int n, std::initializer_list<std::pair<int, int>> edges)
{
    Matrix p (n, n);
    for (const auto& [a, b] : edges)
    {
        p (a, b) = 1.0;
        p (b, a) = 1.0;
    }
    return p;
}

std::vector<double> residualOf (const Matrix& a, const std::vector<double>& x,
                                const std::vector<double>& b)
{
    std::vector<double> ax (b.size());
    // Returns a x - b, which is zero where x solves the system.
    a.multiply (x, ax);
    for (size_t i = 0; i < b.size(); ++i)
        ax[i] -= b[i];
    return ax;
}

// A non-symmetric system that needs row exchanges.
Matrix pivotingSystem()
{
    // Column 0 has a zero on the diagonal and -5 as its largest entry, so the first elimination
    // step must exchange rows.
    return makeMatrix ({ { 0.0, 2.0, 1.0, 0.0, 3.0 },
                         { 1.0, 0.0, 0.0, 4.0, 0.0 },
                         { -5.0, 1.0, 2.0, 0.0, 1.0 },
                         { 0.0, 0.0, 7.0, 1.0, -2.0 },
                         { 2.0, -3.0, 0.0, 1.0, 0.0 } });
}

struct PivotCase
{
    double value;
    bool factors;
};

// Names each parameter in test output by its pivot value.
void PrintTo (const PivotCase& c, std::ostream* os)
{
    *os << c.value;
}

class SingleEntryPivot : public ::testing::TestWithParam<PivotCase>
{
};

TEST_P (SingleEntryPivot, MagnitudeBelowOneEMinus30Fails)
{
    // One-by-one system: both factorisations accept a pivot of magnitude exactly 1e-30 and reject
    // anything smaller, down to the next double below it.
    Matrix m (1, 1);
    m (0, 0) = GetParam().value;
    std::vector<int> pivots;
    EXPECT_EQ (m.luDecompose (pivots), GetParam().factors);
    EXPECT_EQ (m.bandedLuDecompose (0), GetParam().factors);
}

INSTANTIATE_TEST_SUITE_P (Matrix, SingleEntryPivot,
                          ::testing::Values (PivotCase { 0.0, false }, PivotCase { 1e-30, true },
                                             PivotCase { -1e-30, true }, PivotCase { 9.9e-31, false },
                                             PivotCase { std::nextafter (1e-30, 0.0), false }));

TEST (Matrix, EqualMagnitudesKeepTheUpperRow)
{
    Matrix m = makeMatrix ({ { 1.0, 2.0 }, { -1.0, 3.0 } });
    std::vector<int> pivots;
    ASSERT_TRUE (m.luDecompose (pivots));
    // |1| and |-1| tie, so row 0 stays: multiplier -1 / 1 = -1 and U(1,1) = 3 - (-1)(2) = 5.
    EXPECT_EQ (pivots, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (m (0, 0), 1.0);
    EXPECT_EQ (m (1, 0), -1.0);
    EXPECT_EQ (m (1, 1), 5.0);
}

TEST (Matrix, LargerMagnitudeBelowSwapsRows)
{
    Matrix m = makeMatrix ({ { 1.0, 2.0 }, { -3.0, 4.0 } });
    std::vector<int> pivots;
    ASSERT_TRUE (m.luDecompose (pivots));
    // |-3| > |1|, so the rows are exchanged: multiplier 1 / -3 and U(1,1) = 2 - (-1/3)(4) = 2 +
    // 4/3.
    EXPECT_EQ (pivots, (std::vector<int> { 1, 0 }));
    EXPECT_EQ (m (0, 0), -3.0);
    EXPECT_EQ (m (0, 1), 4.0);
    EXPECT_DOUBLE_EQ (m (1, 0), -1.0 / 3.0);
    EXPECT_DOUBLE_EQ (m (1, 1), 2.0 + 4.0 / 3.0);
}

TEST (Matrix, TieBetweenLaterRowsPicksTheFirstOfThem)
{
    // Column 0 holds 0.5, 2 and -2: the two magnitudes of 2 tie and row 1, the first of them,
    // wins.
    Matrix m = makeMatrix ({ { 0.5, 1.0, 0.0 }, { 2.0, 0.0, 1.0 }, { -2.0, 1.0, 1.0 } });
    std::vector<int> pivots;
    ASSERT_TRUE (m.luDecompose (pivots));
    EXPECT_EQ (pivots[0], 1);
}

TEST (Matrix, FailedFactorisationLeavesThePartlyFactoredMatrix)
{
    // The second column's pivot cancels to exactly zero after the first
    // elimination; the last column is tested like every other.
    Matrix m = makeMatrix ({ { 2.0, 4.0 }, { 1.0, 2.0 } });
    std::vector<int> pivots;
    // Multiplier 1 / 2 = 0.5 and U(1,1) = 2 - 0.5 * 4 = 0, below the threshold.
    EXPECT_FALSE (m.luDecompose (pivots));
    EXPECT_EQ (pivots, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (m.data, (std::vector<double> { 2.0, 4.0, 0.5, 0.0 }));
}

TEST (Matrix, EmptyMatrixFactors)
{
    Matrix m;
    // The pre-filled pivots show the call resizes them to the order, here zero.
    std::vector<int> pivots { 7 };
    EXPECT_TRUE (m.luDecompose (pivots));
    EXPECT_TRUE (pivots.empty());
    EXPECT_TRUE (m.bandedLuDecompose (0));
}

TEST (Matrix, LuSolveSolvesAPivotedSystem)
{
    const Matrix a = pivotingSystem();
    Matrix factors = a;
    std::vector<int> pivots;
    ASSERT_TRUE (factors.luDecompose (pivots));
    // Confirms the solve really goes through a row permutation.
    EXPECT_NE (pivots, (std::vector<int> { 0, 1, 2, 3, 4 }));

    const std::vector<double> b { 1.0, -2.0, 0.5, 3.0, 4.0 };
    std::vector<double> x (5);
    factors.luSolve (pivots, b, x);
    for (double r : residualOf (a, x, b))
        EXPECT_NEAR (r, 0.0, 1e-12);

    // The factors serve any number of solves.
    const std::vector<double> b2 { 0.0, 1.0, 0.0, 0.0, 0.0 };
    // b2 is the unit vector e1, so x becomes column 1 of the inverse.
    factors.luSolve (pivots, b2, x);
    for (double r : residualOf (a, x, b2))
        EXPECT_NEAR (r, 0.0, 1e-12);
}

TEST (Matrix, MultiplyIsTheMatrixVectorProduct)
{
    const Matrix a = makeMatrix ({ { 1.0, 2.0, 0.0 }, { 0.0, -1.0, 3.0 }, { 4.0, 0.0, 0.5 } });
    std::vector<double> y (3);
    // Rows give 1 + 4 = 5, -2 + 12 = 10 and 4 + 2 = 6.
    a.multiply ({ 1.0, 2.0, 4.0 }, y);
    EXPECT_EQ (y, (std::vector<double> { 5.0, 10.0, 6.0 }));
}

struct OrderingCase
{
    const char* name;
    Matrix pattern;
    std::vector<int> ordering;
    int bandwidth;
};

void PrintTo (const OrderingCase& c, std::ostream* os)
{
    *os << c.name;
}

class CuthillMcKee : public ::testing::TestWithParam<OrderingCase>
{
};

TEST_P (CuthillMcKee, OrderingAndBandwidth)
{
    const OrderingCase& c = GetParam();
    // Entries of the pattern mark neighbours; bandwidthUnder reports the largest distance between
    // the positions of a row and a column holding an entry once both are placed by the ordering.
    const std::vector<int> ordering = wirn::reverseCuthillMcKee (c.pattern);
    EXPECT_EQ (ordering, c.ordering);
    EXPECT_EQ (c.pattern.bandwidthUnder (ordering), c.bandwidth);
}

Matrix oneWayPattern()
{
    // Only (0, 1) is set: row 0 lists 1 as a neighbour, row 1 lists nothing.
    Matrix p (2, 2);
    p (0, 1) = 1.0;
    return p;
}

Matrix belowThresholdPattern()
{
    // Off-diagonal entries of exactly 1e-30 count as absent for both the ordering and the
    // bandwidth.
    Matrix p (2, 2);
    p (0, 1) = 1e-30;
    p (1, 0) = 1e-30;
    return p;
}

// For NeighboursByDegree the walk is 1 (the lowest degree), 0, then 0's neighbours 3 and 2 by
// degree, then 4 from 3 and 5 from 2; reversing 1, 0, 3, 2, 4, 5 gives the expected list, with
// bandwidth 2 from edges such as 0-2. In Chain, 0 and 2 tie on degree and 0, the lower index,
// starts.
INSTANTIATE_TEST_SUITE_P (
    Matrix, CuthillMcKee,
    ::testing::Values (
        // Every variable is its own piece, started in ascending index.
        OrderingCase { "Diagonal", makePattern (4, {}), { 3, 2, 1, 0 }, 0 },
        OrderingCase { "Chain", makePattern (3, { { 0, 1 }, { 1, 2 } }), { 2, 1, 0 }, 1 },
        // Degrees 1, 0, 1: the walk starts at 1, then 0, then 2.
        OrderingCase { "TwoPieces", makePattern (3, { { 0, 2 } }), { 2, 0, 1 }, 1 },
        // Neighbours of 0 are queued by degree: 3 (degree 2) before 2 (degree 3).
        OrderingCase { "NeighboursByDegree",
                       makePattern (6, { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 2, 4 }, { 2, 5 }, { 3, 4 } }),
                       { 5, 4, 2, 3, 0, 1 },
                       2 },
        // Only row i gives the neighbours of i: 1 has none and starts the walk.
        OrderingCase { "RowsOnly", oneWayPattern(), { 0, 1 }, 1 },
        OrderingCase { "EntriesAtThresholdAreAbsent", belowThresholdPattern(), { 1, 0 }, 0 }),
    [] (const auto& info)
    { return std::string (info.param.name); });

class FullBand : public ::testing::TestWithParam<Matrix>
{
};

TEST_P (FullBand, GivesTheFactorsAndSolutionOfLuWithoutPivoting)
{
    // Diagonally dominant by columns, so the pivoted factorisation keeps
    // every row in place.
    const Matrix& a = GetParam();
    Matrix dense = a;
    std::vector<int> pivots;
    ASSERT_TRUE (dense.luDecompose (pivots));
    ASSERT_EQ (pivots, (std::vector<int> { 0, 1, 2, 3 }));

    Matrix banded = a;
    // A half-width of 3 covers every entry of an order-4 matrix, so the banded routines must
    // produce the same bits as the dense ones.
    ASSERT_TRUE (banded.bandedLuDecompose (3));
    EXPECT_EQ (banded.data, dense.data);

    const std::vector<double> b { 1.0, -2.0, 0.5, 3.0 };
    std::vector<double> denseX (4), bandedX (4);
    dense.luSolve (pivots, b, denseX);
    banded.bandedLuSolve (b, bandedX, 3);
    EXPECT_EQ (bandedX, denseX);
}

INSTANTIATE_TEST_SUITE_P (Matrix, FullBand,
                          ::testing::Values (makeMatrix ({ { 6.0, 1.0, -2.0, 0.5 },
                                                           { 1.0, 7.0, 1.0, -1.0 },
                                                           { -2.0, 2.0, 8.0, 1.0 },
                                                           { 0.5, -1.0, 3.0, 9.0 } }),
                                             // Zeros inside the band, some of them filled in.
                                             makeMatrix ({ { 6.0, 0.0, -2.0, 0.0 },
                                                           { 1.0, 7.0, 0.0, -1.0 },
                                                           { 0.0, 2.0, 8.0, 0.0 },
                                                           { 0.5, 0.0, 3.0, 9.0 } })));

// A banded matrix of order 9, named by its shape.
struct BandedSystem
{
    const char* name;
    int halfWidth;
};

void PrintTo (const BandedSystem& s, std::ostream* os)
{
    *os << s.name;
}

// Entries within the half-width, some of them zero, and a negligible
// multiplier at (1, 0).
Matrix bandedMatrix (int halfWidth)
{
    // A fixed-seed linear congruential generator, so every run builds the same matrix.
    Matrix m (9, 9);
    std::uint32_t state = 12345u;
    for (int r = 0; r < 9; ++r)
    {
        for (int c = std::max (0, r - halfWidth); c <= std::min (8, r + halfWidth); ++c)
        {
            state = state * 1664525u + 1013904223u;
            // The top 24 bits of the state over 2^24 give a value in [-0.5, 0.5); the diagonal
            // gets 4 plus it, which keeps it dominant, and (r + 2c) % 5 leaves some band entries
            // zero.
            const double value = static_cast<double> (state >> 8) / 16777216.0 - 0.5;
            if (c == r)
                m (r, c) = 4.0 + value;
            else if ((r + 2 * c) % 5 != 0)
                m (r, c) = value;
        }
    }
    // Below the 1e-30 threshold; at half-width 0 it also lies outside the band.
    m (1, 0) = 1e-31;
    return m;
}

std::vector<std::uint64_t> bitsOf (const std::vector<double>& values)
{
    // Raw bit patterns make the comparison exact: unlike ==, they tell 0.0 from -0.0.
    std::vector<std::uint64_t> bits (values.size());
    std::memcpy (bits.data(), values.data(), values.size() * sizeof (double));
    return bits;
}

class BandedWidths : public ::testing::TestWithParam<BandedSystem>
{
};

TEST_P (BandedWidths, EveryWidthCoveringTheBandGivesTheSameBits)
{
    // Widths from 1 to 4 take the solver's fixed-width loops, others the
    // general loops; a wider band only adds zeros, which the solver skips.
    const Matrix a = bandedMatrix (GetParam().halfWidth);
    const std::vector<double> b { 1.0, -2.0, 0.5, 3.0, 0.0, -1.5, 2.5, 1e-3, -4.0 };

    Matrix reference = a;
    ASSERT_TRUE (reference.bandedLuDecompose (GetParam().halfWidth));
    std::vector<double> referenceX (9);
    reference.bandedLuSolve (b, referenceX, GetParam().halfWidth);
    EXPECT_EQ (reference (1, 0), 1e-31); // skipped, not scaled

    // Every wider band, up to the full width 8, must reproduce the reference bit for bit.
    for (int w = GetParam().halfWidth + 1; w <= 8; ++w)
    {
        SCOPED_TRACE (w);
        Matrix factors = a;
        ASSERT_TRUE (factors.bandedLuDecompose (w));
        EXPECT_EQ (bitsOf (factors.data), bitsOf (reference.data));
        std::vector<double> x (9);
        factors.bandedLuSolve (b, x, w);
        EXPECT_EQ (bitsOf (x), bitsOf (referenceX));
    }
}

INSTANTIATE_TEST_SUITE_P (Matrix, BandedWidths,
                          ::testing::Values (BandedSystem { "Diagonal", 0 },
                                             BandedSystem { "Tridiagonal", 1 },
                                             BandedSystem { "Pentadiagonal", 2 }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

TEST (Matrix, BandedSolverNeverTouchesEntriesOutsideTheBand)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // tri[r] holds the entries at columns r - 1, r and r + 1; tri[0][0] and tri[4][2] fall outside
    // the matrix and go unused.
    const double tri[5][3] = { { 0.0, 4.0, 1.0 }, { 1.0, 4.0, 1.0 }, { 2.0, 5.0, -1.0 }, { 1.0, 3.0, 1.0 }, { -1.0, 4.0, 0.0 } };
    Matrix a (5, 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            a (r, c) = std::abs (r - c) > 1 ? nan : tri[r][c - r + 1];

    Matrix factors = a;
    ASSERT_TRUE (factors.bandedLuDecompose (1));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (std::abs (r - c) > 1)
            {
                EXPECT_TRUE (std::isnan (factors (r, c)));
            }

    const std::vector<double> b { 1.0, 2.0, -1.0, 0.5, 3.0 };
    std::vector<double> x (5);
    factors.bandedLuSolve (b, x, 1);
    // The residual is summed over the band alone, since the NaN entries are no part of the system
    // the solver sees.
    for (int r = 0; r < 5; ++r)
    {
        double sum = 0.0;
        for (int c = std::max (0, r - 1); c <= std::min (4, r + 1); ++c)
            sum += a (r, c) * x[c];
        EXPECT_NEAR (sum, b[r], 1e-12);
    }
}

TEST (Matrix, BandedFactorisationSkipsNegligibleMultipliers)
{
    // 1e-31 is below the 1e-30 threshold, so it is not scaled into a multiplier and 2.0 is not
    // reduced by it.
    Matrix m = makeMatrix ({ { 1.0, 5.0 }, { 1e-31, 2.0 } });
    ASSERT_TRUE (m.bandedLuDecompose (1));
    EXPECT_EQ (m.data, (std::vector<double> { 1.0, 5.0, 1e-31, 2.0 }));
}

TEST (Matrix, BandedFactorisationFailsOnAVanishingDiagonal)
{
    // No pivoting: a zero on the diagonal fails even though the matrix is
    // regular, and the rows above it stay factored.
    Matrix m = makeMatrix ({ { 2.0, 1.0, 0.0 }, { 4.0, 2.0, 1.0 }, { 0.0, 1.0, 3.0 } });
    // Multiplier 4 / 2 = 2 and U(1,1) = 2 - 2 * 1 = 0; row 2 is never reached, so its 3.0 stays.
    EXPECT_FALSE (m.bandedLuDecompose (1));
    EXPECT_EQ (m (1, 0), 2.0);
    EXPECT_EQ (m (1, 1), 0.0);
    EXPECT_EQ (m (2, 2), 3.0);
}

} // namespace
