// Golden outputs of a stereo pair of channel strips: every sample of the
// outputs and of the reduction meters is hashed over a few seconds of a
// deterministic programme and compared with the hash the strip produced when
// the constants were recorded. Any change to the per-sample arithmetic, down to
// a single bit of a single sample, fails these tests; a deliberate change of
// the sound records new constants.
#include "circuit/OpAmpTable.h"
#include "circuit/VcaTableSet.h"
#include "strip/ChannelStrip.h"
#include "tests/strip/GoldenCases.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
using namespace golden;

// 64-bit FNV-1a over the raw bits of every value added.
class Fnv1a
{
public:
    void add (float value) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof bits);
        addBytes (&bits, sizeof bits);
    }

    void add (double value) noexcept
    {
        std::uint64_t bits;
        std::memcpy (&bits, &value, sizeof bits);
        addBytes (&bits, sizeof bits);
    }

    std::uint64_t value() const noexcept { return hash; }

private:
    void addBytes (const void* data, std::size_t size) noexcept
    {
        const auto* bytes = static_cast<const unsigned char*> (data);
        for (std::size_t i = 0; i < size; ++i)
        {
            hash ^= bytes[i];
            hash *= 0x100000001b3ull;
        }
    }

    std::uint64_t hash = 0xcbf29ce484222325ull;
};

std::uint64_t runPair (const Configuration& configuration, double rate)
{
    // The audio callback runs with denormals flushed to zero.
    const unsigned int savedCsr = _mm_getcsr();
    _mm_setcsr (savedCsr | 0x8040u);

    ChannelStrip left, right;
    left.prepare (rate);
    right.prepare (rate);
    left.partner = &right;
    right.partner = &left;

    Fnv1a hash;
    std::uint32_t leftNoise = 1, rightNoise = 2;
    const auto length = static_cast<std::int64_t> (seconds * rate);
    for (std::int64_t i = 0; i < length; ++i)
    {
        if (i % blockSize == 0)
        {
            const auto& settings = i < length / 2 ? configuration.first : configuration.second;
            left.setParameters (settings);
            right.setParameters (settings);
        }
        const float key = configuration.useKey ? keySignal (i, rate) : 0.0f;
        hash.add (left.processSample (programme (i, rate, 220.0, leftNoise), key));
        hash.add (right.processSample (programme (i, rate, 330.0, rightNoise), key));
        hash.add (left.compReductionDb());
        hash.add (left.gateReductionDb());
        hash.add (right.compReductionDb());
        hash.add (right.gateReductionDb());
    }

    _mm_setcsr (savedCsr);
    return hash.value();
}

void addTable (Fnv1a& hash, const std::vector<double>& table, const std::vector<double>& integral, double step)
{
    hash.add (step);
    for (const double v : table)
        hash.add (v);
    for (const double v : integral)
        hash.add (v);
}
} // namespace

TEST (StripGolden, OutputsMatchTheRecordedHashesBitForBit)
{
    struct Case
    {
        Configuration configuration;
        double rate;
        std::uint64_t expected;
    };
    const Case cases[] = {
        { everythingOn(), 44100.0, 0x3387a49b4d6fe56ull },
        { everythingOn(), 96000.0, 0x3966758b4a9e8873ull },
        { lineDucking(), 44100.0, 0x4fb143d6c107505ull },
        { lineDucking(), 96000.0, 0xe39a8fd4f896066aull },
        { sidechainEq(), 44100.0, 0x1f26ced0172ee5edull },
        { sidechainEq(), 96000.0, 0x84b103ee2b363fecull },
    };

    for (const Case& c : cases)
    {
        const std::uint64_t actual = runPair (c.configuration, c.rate);
        EXPECT_EQ (actual, c.expected) << c.configuration.name << " at " << c.rate << " Hz: 0x" << std::hex << actual;
    }
}

TEST (StripGolden, CircuitTablesMatchTheRecordedHashesBitForBit)
{
    const auto opAmpHash = [] (double supplyVolts)
    {
        const auto& opAmp = norvwirn::OpAmpTable::forSupply (supplyVolts);
        Fnv1a hash;
        addTable (hash, opAmp.table, opAmp.integral, opAmp.step);
        return hash.value();
    };
    const std::uint64_t hash16 = opAmpHash (16.0);
    const std::uint64_t hash19 = opAmpHash (19.0);

    const auto& vca = norvwirn::VcaTableSet::instance();
    Fnv1a vcaHash;
    for (std::size_t level = 0; level < vca.tables.size(); ++level)
        addTable (vcaHash, vca.tables[level], vca.integrals[level], vca.step);

    EXPECT_EQ (hash16, 0xa79db7e08eb34bedull) << "16 V op-amp table: 0x" << std::hex << hash16;
    EXPECT_EQ (hash19, 0x5f583837eb2158ddull) << "19 V op-amp table: 0x" << std::hex << hash19;
    EXPECT_EQ (vcaHash.value(), 0x36d02a7433337097ull) << "VCA tables: 0x" << std::hex << vcaHash.value();
}
