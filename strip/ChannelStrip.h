#pragma once

#include "circuit/OpAmpStage.h"
#include "circuit/TransformerModel.h"
#include "circuit/VcaTableSet.h"
#include "strip/Dynamics.h"
#include "strip/EqSection.h"
#include "strip/InputFilters.h"
#include "strip/ParameterSnapshot.h"
#include "strip/SupplyModel.h"

#include <cstddef>
#include <cstdint>

// One channel of the console: pad and phase, microphone or line input stage,
// input noise, high- and low-pass filters, the equaliser after the dynamics,
// before them or in the detector path only, compressor and gate/expander with
// the VCA's colour and make-up gain, fader, output stage, output trim and the
// power-supply model.
//
// The strip is held by value and never copied or moved once its partner is
// set; it must be prepared before it processes. It allocates nothing and takes
// no lock: prepare() binds the shared circuit tables (building them on the
// first call in the process), the settings are converted once per block in
// setParameters(), and processSample() designs nothing.
class ChannelStrip
{
public:
    ChannelStrip() = default;
    ChannelStrip (const ChannelStrip&) = delete;
    ChannelStrip& operator= (const ChannelStrip&) = delete;

    // Readies every stage for the sample rate and resets the dynamics, the
    // equaliser and the filter states. Settings, gains, noise generators and
    // the partner survive a re-preparation.
    void prepare (double newSampleRate);

    // Converts one block's control values; called before the block's samples.
    void setParameters (const ParameterSnapshot& s);

    // Longest run of samples a strip processes at once; longer blocks are
    // taken in runs of this length.
    static constexpr int maxRunLength = EqSection::maxBlockSize;
    static_assert (maxRunLength <= SupplyModel::maxBlock);

    // One sample of the channel; key is the sidechain sample (0 without one).
    float processSample (float x, float key);

    // numSamples samples of the channel, in place: the same results as
    // processSample() on each in turn. key holds as many sidechain samples,
    // or is null without a sidechain.
    void processBlock (float* samples, const float* key, int numSamples);

    // The same for a stereo pair sharing the key: the results of
    // left.processSample() then right.processSample() at each sample index.
    static void processPairBlock (ChannelStrip& left, ChannelStrip& right, float* leftSamples, float* rightSamples,
                                  const float* key, int numSamples);

    // Gain reductions of the last processed sample, dB (0 while the section is off).
    float compReductionDb() const noexcept { return compOn ? compGainDb : 0.0f; }
    float gateReductionDb() const noexcept { return gateMode != GateMode::off ? gateGainDb : 0.0f; }

    // The other strip of a stereo pair, read by the stereo link; not owned.
    ChannelStrip* partner = nullptr;

    // Delay of the strip in samples (the equaliser's resampling filters).
    std::int32_t latencySamples = 0;

private:
    struct DynamicsGains
    {
        float vcaDb;    // gain applied by the VCA
        float makeupDb; // the automatic make-up and the set make-up (while the make-up is automatic)
    };

    // One-pole coefficients of the dynamics' fixed and per-block times.
    struct DynamicsCoeffs
    {
        float fastAttack = 1.0f;        // 0.1 ms: follower attack, fast compressor attack
        float followRelease = 1.0f;     // 60 ms
        float compRelease = 1.0f;       // the set release (unused while automatic)
        float gateAttack = 1.0f;        // 0.1 or 1 ms
        float gateDetectRelease = 1.0f; // 32 ms
        float gateRelease = 1.0f;       // the set release
    };

    // The samples of one run of at most maxRunLength samples of N strips and
    // what its sections pass on to each other.
    template <std::size_t N>
    struct Run
    {
        float* x[N];
        const float* key; // null without a sidechain
        int n;
        float gain[N][maxRunLength];     // the input gain's glide
        float detector[N][maxRunLength]; // the detector's samples, then levels
        float vcaDb[N][maxRunLength];
        float makeupDb[N][maxRunLength];
    };

    // numSamples samples of every strip given, in runs of at most maxRunLength.
    template <std::size_t N>
    static void processStrips (ChannelStrip* const (&strips)[N], float* const (&samples)[N], const float* key,
                               int numSamples);

    // The sections of a run, in signal order: the input gain's glide, pad
    // and phase of the run of n samples from start; the microphone
    // transformer of the newer run beside the dynamics of the older one
    // (either may be null); the sections between them; the sections after
    // the dynamics.
    template <std::size_t N>
    static void startRun (ChannelStrip* const (&strips)[N], Run<N>& run, float* const (&samples)[N], const float* key,
                          int start, int n);
    template <std::size_t N>
    static void transformerBesideDynamics (ChannelStrip* const (&strips)[N], Run<N>* newer, Run<N>* older);
    template <std::size_t N>
    static void beforeDynamics (ChannelStrip* const (&strips)[N], Run<N>& run);
    template <std::size_t N>
    static void afterDynamics (ChannelStrip* const (&strips)[N], Run<N>& run);

    double samplesPerMs() const noexcept { return sampleRate * 0.001; }
    bool dynamicsOn() const noexcept { return compOn || gateMode != GateMode::off; } // compressor or gate
    void updateDynamicsCoeffs();
    // The sections of a run and the steps of a sample, in signal order. The
    // sections keep their running values in locals: the stores to the sample
    // arrays could otherwise alias the members, and every sample would store
    // and reload them.
    void glideAndPad (float* x, float* gain, int n); // input gain glide (gain receives it), pad and phase
    inline float processMicTransformer (float x);
    void processInputAmplifier (float* x, const float* gain, int n);          // line stage or microphone preamplifier
    void addNoiseAndFilter (float* x, const float* gain, int n);              // input noise, then the high- and low-pass filters
    void placeEqualiser (float* x, float* detector, const float* key, int n); // fills the detector's samples
    void processEqInsert (float* x, int n);
    void detectorLevels (float* detector, int n); // the detector's samples become levels, dB (while a section is on)
    // The two steps taken per sample, the transformer's above and the dynamics',
    // are inline (see ChannelStripSampleSteps.h). The dynamics step takes the
    // detector's level through the compressor (its gain, dB), the gate or
    // expander (its gain, dB), then the stereo link and the automatic make-up.
    inline DynamicsGains processDynamics (float levelDb);
    inline float compressorStep (float levelDb);
    inline float gateStep (float levelDb);
    inline DynamicsGains linkAndMakeup (float totalDb);
    void applyDynamics (float* x, const float* vcaDb, const float* makeupDb, int n); // VCA gain and colour, make-up
    float applyVcaColour (float x, float gainDb);
    void applyMakeup (float* x, const float* makeupDb, int n);
    void placeEqualiserAfter (float* x, int n);
    void applyFaderAndOutputStage (float* x, float* trim, int n); // trim receives the output trim's glide
    void applySupply (float* x, const float* trim, int n);        // the output trim's glide, then the supply

    double sampleRate = 48000.0;
    SupplyModel supply;
    norvwirn::TransformerModel transformer;
    norvwirn::OpAmpStage micPreamp;
    norvwirn::OpAmpStage lineStage;
    norvwirn::OpAmpStage eqOutputStage;
    norvwirn::OpAmpStage outputStage;
    const norvwirn::VcaTableSet* vcaTables = nullptr;
    double vcaPrevInput = 0.0;

    bool compOn = false;
    bool compFast = false;
    float compThresholdDb = 0.0f;
    float compSlope = 0.0f;       // of the ratio, see dynamics::compressorSlope
    float compReleaseMs = 300.0f; // dynamics::automaticReleaseFromMs or more selects the automatic release
    float compLevelDb = -120.0f;
    float compFollowDb = -120.0f;
    float compGainDb = 0.0f;

    GateMode gateMode = GateMode::off;
    bool gateFast = false;
    bool gateInv = false;
    bool gateOpen = false;
    float gateThresholdDb = 0.0f;
    float gateRangeDb = 0.0f;
    float gateReleaseMs = 300.0f;
    float gateHystDb = 0.0f;
    float gateLevelDb = -120.0f;
    float gateGainState = 0.0f;
    float gateGainDb = 0.0f;

    EqSection eq;
    InputFilters filters;

    float inputGainSmoothed = 1.0f;
    float faderGainSmoothed = 1.0f;
    float trimGainSmoothed = 1.0f;
    float inputGainTarget = 1.0f;
    float faderGainTarget = 1.0f;
    float trimGainTarget = 1.0f;
    float gainSmoothCoeff = 1.0f;
    float phaseSign = 1.0f;
    float padIn = 1.0f;
    float padOut = 1.0f;
    bool lineMode = false;

    float humLevel = 8e-6f;
    float presence = 0.0f;
    std::uint32_t inputNoiseState = 22222; // 32-bit generator states, read as signed
    float inputNoiseLowpass = 0.0f;
    std::uint32_t outputNoiseState = 909091;
    float phase100 = 0.0f;
    float phase100Step = 0.0f;
    float outputLowpass = 0.0f;
    float outputLowpassCoeff = 0.0f;
    float micBandState = 0.0f;
    float micBandCoeff = 1.0f;

    bool eqOn = true;
    bool gateKey = false;
    bool linked = false;
    bool eqSidechain = false;
    bool eqPreDyn = false;
    float makeupDb = 0.0f;
    float autoMakeupDb = 0.0f;
    float makeupGain = 1.0f;
    bool compAuto = true;
    DynamicsCoeffs dynamicsCoeffs;
};
