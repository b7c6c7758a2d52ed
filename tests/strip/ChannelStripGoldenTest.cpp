// Golden outputs of a stereo pair of channel strips: every sample of the
// outputs and of the reduction meters is hashed over a few seconds of a
// deterministic programme and compared with the hash the strip produced when
// the constants were recorded. Any change to the per-sample arithmetic, down to
// a single bit of a single sample, fails these tests; a deliberate change of
// the sound records new constants.
#include "circuit/OpAmpTable.h"
#include "circuit/VcaTableSet.h"
#include "strip/ChannelStrip.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double seconds = 3.0;
constexpr int blockSize = 256;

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

// The programme of one channel: a tone swelling between -60 and -6 dBFS, an
// overload burst, digital silence, noise, one NaN and one infinity, then a
// quiet tone again.
float programme (std::int64_t i, double rate, double toneHz, std::uint32_t& noiseState)
{
    const double t = static_cast<double> (i) / rate;
    if (t >= 1.4 && t < 1.8)
        return 0.0f;

    const auto nanAt = static_cast<std::int64_t> (2.5 * rate);
    if (i == nanAt)
        return std::numeric_limits<float>::quiet_NaN();
    if (i == nanAt + 1)
        return std::numeric_limits<float>::infinity();

    const double envelope = std::pow (10.0, (-33.0 + 27.0 * std::sin (2.0 * pi * 0.7 * t)) / 20.0);
    double x = envelope * std::sin (2.0 * pi * toneHz * t);
    if (t >= 1.0 && t < 1.2)
        x = 4.0 * std::sin (2.0 * pi * toneHz * t);
    if (t >= 1.8 && t < 2.4)
    {
        noiseState = noiseState * 1664525u + 1013904223u;
        x += 0.1 * static_cast<double> (static_cast<std::int32_t> (noiseState)) / 2147483648.0;
    }
    return static_cast<float> (x);
}

// Sidechain key: 1 kHz bursts switching at 4 Hz.
float keySignal (std::int64_t i, double rate)
{
    const double t = static_cast<double> (i) / rate;
    const bool on = std::fmod (t * 4.0, 1.0) < 0.5;
    return on ? static_cast<float> (0.3 * std::sin (2.0 * pi * 1000.0 * t)) : 0.0f;
}

struct Configuration
{
    const char* name;
    ParameterSnapshot first;  // for the first half
    ParameterSnapshot second; // from half-way on, so that every stage glides to new settings
    bool useKey;
};

// Microphone input, both filters, compressor with automatic release and
// make-up, gate, every EQ band after the dynamics, stereo link.
Configuration everythingOn()
{
    ParameterSnapshot s;
    s.line = false;
    s.inGain = 40.0f;
    s.phase = true;
    s.hpfOn = s.lpfOn = true;
    s.hpfHz = 80.0f;
    s.lpfHz = 12000.0f;
    s.compOn = true;
    s.compThr = 0.0f;
    s.compRatio = 4.0f;
    s.compRel = 3000.0f;
    s.gateMode = GateMode::gate;
    s.gateThr = -20.0f;
    s.gateHyst = 3.0f;
    s.loGain = 3.0f;
    s.loShelf = false;
    s.loHiQ = true;
    s.m1Gain = -4.0f;
    s.m1Q = 2.0f;
    s.m2Gain = 5.0f;
    s.hiGain = 2.0f;
    s.fader = -3.0f;
    s.outTrim = 1.0f;
    s.linkMode = LinkMode::stereo;

    ParameterSnapshot later = s;
    later.loGain = -6.0f;
    later.m1Gain = 8.0f;
    later.hiGain = -5.0f;
    later.compThr = -5.0f;
    later.hpfHz = 120.0f;
    return { "everythingOn", s, later, false };
}

// Line input with pad, EQ before the dynamics, a keyed expander that ducks,
// fast compressor with a set release and make-up, unlinked.
Configuration lineDucking()
{
    ParameterSnapshot s;
    s.line = true;
    s.lineGain = 6.0f;
    s.inPad = true;
    s.eqPreDyn = true;
    s.gateMode = GateMode::expander;
    s.gateInv = true;
    s.gateKey = true;
    s.gateThr = -15.0f;
    s.compOn = true;
    s.compFast = true;
    s.compRel = 200.0f;
    s.compAuto = false;
    s.compMkp = 4.0f;
    s.compThr = 5.0f;
    s.loGain = -3.0f;
    s.m1Gain = 6.0f;
    s.m2Gain = -2.0f;
    s.hiGain = 4.0f;
    s.hiHiQ = true;
    s.hiShelf = false;

    ParameterSnapshot later = s;
    later.gateInv = false;
    later.gateKey = false;
    later.eqOn = false;
    return { "lineDucking", s, later, true };
}

// Hot microphone input, EQ in the detector path only, fast gate, limiting
// compressor with pulled thresholds, stereo link; switches to the line input
// half-way.
Configuration sidechainEq()
{
    ParameterSnapshot s;
    s.line = false;
    s.inGain = 55.0f;
    s.eqSidechain = true;
    s.gateMode = GateMode::gate;
    s.gateFast = true;
    s.gateThrPull = true;
    s.compOn = true;
    s.compThrPull = true;
    s.compRatio = 20.0f;
    s.compRel = 50.0f;
    s.loGain = 10.0f;
    s.hiGain = -8.0f;
    s.m2Freq = 9000.0f;
    s.m2Gain = 12.0f;
    s.m2Q = 0.4f;
    s.linkMode = LinkMode::stereo;

    ParameterSnapshot later = s;
    later.line = true;
    later.lineGain = 10.0f;
    return { "sidechainEq", s, later, false };
}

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
