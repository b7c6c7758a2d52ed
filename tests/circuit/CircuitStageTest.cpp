/*
 * Tests WirnVca through its public members. prepare settles the circuit and removes the rest
 * output. The makeup gain restores unity. With dcBlock on, a 5 Hz high-pass decays constant input.
 * A second prepare rebuilds the circuit instead of adding to it.
 */
#include "circuit/CircuitStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace norvwirn;

namespace
{
std::unique_ptr<WirnVca> preparedVca (double sampleRate = 48000.0)
{
    auto vca = std::make_unique<WirnVca>();
    vca->prepare (sampleRate);
    return vca;
}
} // namespace

TEST (WirnVca, PrepareSettlesFor80MillisecondsAtRest)
{
    for (const double rate : { 48000.0, 44100.0 })
    {
        auto vca = preparedVca (rate);
        // 80 ms is 0.08 × 48000 = 3840 steps, or 0.08 × 44100 = 3528 steps.
        const int expectedSteps = rate == 48000.0 ? 3840 : 3528;
        EXPECT_NEAR (vca->getCircuit().time() * rate, expectedSteps, 1e-6) << rate;

        // The rest output is subtracted.
        for (int i = 0; i < 10; ++i)
            EXPECT_NEAR (vca->processSample (0.0), 0.0, 1e-9) << rate;
    }
}

TEST (WirnVca, BuildSetsTheGainStagingAndMakeUpRestoresUnityGain)
{
    auto vca = preparedVca();
    // Exact equality pins the constant. outputScale must start equal to it.
    EXPECT_EQ (vca->makeupGain, -15.782828282828284);
    EXPECT_EQ (vca->outputScale, vca->makeupGain);
    EXPECT_TRUE (vca->dcBlock);

    vca->dcBlock = false;
    for (const double x : { 0.1, -0.1 })
    {
        double y = 0.0;
        for (int i = 0; i < 10; ++i)
            y = vca->processSample (x) * vca->outputScale;
        // After ten samples, the scaled output must be within 5% of the input for both signs.
        EXPECT_NEAR (y, x, 0.05 * std::abs (x)) << x;
    }
}

TEST (WirnVca, ConstantInputGivesConstantOutputUnlessTheDcBlockerIsOn)
{
    auto plain = preparedVca();
    plain->dcBlock = false;
    const double first = plain->processSample (0.5);
    ASSERT_GT (std::abs (first), 1e-4);
    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR (plain->processSample (0.5), first, 1e-7) << i;

    // One time constant of the 5 Hz high-pass, then one second.
    auto blocked = preparedVca();
    const double start = blocked->processSample (0.5);
    ASSERT_NEAR (start, first, 0.01 * std::abs (first));
    // One time constant of a 5 Hz high-pass is 48000/(2π·5) ≈ 1527 samples.
    const int tau = static_cast<int> (48000.0 / (2.0 * 3.141592653589793 * 5.0));
    double y = start;
    for (int i = 1; i < tau; ++i)
        y = blocked->processSample (0.5);
    EXPECT_NEAR (y / start, std::exp (-1.0), 0.02);

    for (int i = tau; i < 48000; ++i)
        y = blocked->processSample (0.5);
    // After one second, about 31 time constants, the output is below a millionth of its start.
    EXPECT_LT (std::abs (y), 1e-6 * std::abs (start));
}

TEST (WirnVca, PreparingAgainRebuildsTheCircuitFromScratch)
{
    auto vca = preparedVca();
    for (int i = 0; i < 500; ++i)
        vca->processSample (std::sin (0.01 * i));
    vca->prepare (48000.0);

    EXPECT_EQ (vca->getCircuit().nodeCount(), 6);
    // The rebuilt circuit must have exactly these counts; a second set of elements would double
    // them.
    EXPECT_EQ (vca->getCircuit().extraUnknownCount(), 3);

    auto fresh = preparedVca();
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (vca->processSample (0.3 * std::cos (0.05 * i)), fresh->processSample (0.3 * std::cos (0.05 * i))) << i;
}
