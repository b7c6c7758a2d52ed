#include "strip/ChannelStrip.h"

#include "strip/ChannelStripSampleSteps.h"
#include "strip/Dynamics.h"
#include "strip/Levels.h"

#include <algorithm>

// The strip's preparation, its settings and the scheduler that takes its
// samples through the sections in runs. The sections live beside this file:
// ChannelStripInput.cpp, ChannelStripEqualiser.cpp, ChannelStripDynamics.cpp
// and ChannelStripOutput.cpp, with the steps taken per sample in
// ChannelStripSampleSteps.h.

namespace
{
// The microphone transformer's voicing: the flux integrator's corners and the
// magnetic law (see TransformerModel).
namespace micTransformer
{
    constexpr double leakHz = 3.0;
    constexpr double gainHz = 96.0;
    constexpr float w = 0.1f;
    constexpr float A = 0.04f;
    constexpr float Ms = 1.0f;
    constexpr float a = 0.3f;
    constexpr float alpha = 0.0016f;
    constexpr float k = 0.12f;
    constexpr float c = 0.45f;
} // namespace micTransformer

// Supply voltages of the op-amp stages.
constexpr double preampSupplyVolts = 19.0; // microphone preamplifier, equaliser output
constexpr double lineSupplyVolts = 16.0;   // line stage
constexpr double outputSupplyVolts = 16.0; // output stage, which also blocks DC
constexpr double gainGlideSeconds = 0.01;  // input gain, fader and output trim
constexpr double rippleToneHz = 100.0;     // the rectifier's tone at the output
constexpr double outputLiftSeconds = 0.18; // the low-frequency lift of the output
constexpr double micBandAt48kHz = 0.028;   // the microphone path's top-end loss per sample at 48 kHz

// The controls' scales: how far the threshold knobs read above the detector's
// level; the pad; the Q of the outer bands, normal and high; the top of the
// ratio knob, which limits.
constexpr float thresholdKnobAboveDb = 20.0f;
constexpr float padGain = 0.0316228f; // 30 dB down into the input stage, and up again after it
constexpr float padMakeUp = 31.6228f;
constexpr float normalQ = 0.71f;
constexpr float highQ = 2.0f;
constexpr float ratioKnobTop = 19.5f;
constexpr float limiterRatio = 1000.0f;
} // namespace

void ChannelStrip::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    supply.prepare (sampleRate);

    transformer.leakHz = micTransformer::leakHz;
    transformer.gainHz = micTransformer::gainHz;
    transformer.w = micTransformer::w;
    transformer.A = micTransformer::A;
    transformer.Ms = micTransformer::Ms;
    transformer.a = micTransformer::a;
    transformer.alpha = micTransformer::alpha;
    transformer.k = micTransformer::k;
    transformer.c = micTransformer::c;
    transformer.prepare (sampleRate);

    micPreamp.prepare (sampleRate, false, preampSupplyVolts);
    lineStage.prepare (sampleRate, false, lineSupplyVolts);
    eqOutputStage.prepare (sampleRate, false, preampSupplyVolts);
    outputStage.prepare (sampleRate, true, outputSupplyVolts);

    gainSmoothCoeff = levels::onePoleCoefficient (gainGlideSeconds, sampleRate);
    phase100Step = static_cast<float> (levels::twoPi * rippleToneHz / sampleRate);
    outputLowpassCoeff = levels::onePoleCoefficient (outputLiftSeconds, sampleRate);
    micBandCoeff = static_cast<float> (std::clamp (1.0 - (48000.0 / sampleRate) * micBandAt48kHz, 0.0, 1.0));

    vcaTables = &norvwirn::VcaTableSet::instance();

    vcaPrevInput = 0.0;
    compLevelDb = compFollowDb = gateLevelDb = -120.0f;
    gateOpen = false;
    gateGainState = gateGainDb = 0.0f;
    compGainDb = 0.0f;
    updateDynamicsCoeffs();

    eq.prepare (sampleRate);
    filters.prepare (sampleRate);
    latencySamples = EqSection::latencySamples;
}

void ChannelStrip::setParameters (const ParameterSnapshot& s)
{
    using levels::decibelsToGain;

    linked = s.linkMode == LinkMode::stereo;
    inputGainTarget = decibelsToGain (s.line ? s.lineGain : s.inGain);
    phaseSign = s.phase ? -1.0f : 1.0f;
    padIn = s.inPad ? padGain : 1.0f;
    padOut = s.inPad ? padMakeUp : 1.0f;

    // Microphone and line gains live on different scales: switching the input
    // jumps to the new gain instead of gliding.
    if (s.line != lineMode)
        inputGainSmoothed = inputGainTarget;
    lineMode = s.line;

    faderGainTarget = decibelsToGain (s.fader);
    trimGainTarget = decibelsToGain (s.outTrim);

    filters.setHighPass (s.hpfHz, s.hpfOn);
    filters.setLowPass (s.lpfHz, s.lpfOn);
    filters.design();

    compOn = s.compOn;
    gateMode = s.gateMode;
    gateKey = s.gateKey;

    compThresholdDb = s.compThr - thresholdKnobAboveDb - (s.compThrPull ? dynamics::compThresholdPullDb : 0.0f);
    compSlope = dynamics::compressorSlope (std::max (s.compRatio >= ratioKnobTop ? limiterRatio : s.compRatio, 1.0f));
    compFast = s.compFast;
    compReleaseMs = s.compRel;

    gateThresholdDb = s.gateThr - thresholdKnobAboveDb - (s.gateThrPull ? dynamics::gateThresholdPullDb : 0.0f);
    gateRangeDb = std::max (s.gateRange, 0.0f);
    gateReleaseMs = s.gateRel;
    gateHystDb = std::max (s.gateHyst, 0.0f);
    gateFast = s.gateFast;
    gateInv = s.gateInv;
    updateDynamicsCoeffs();

    makeupDb = s.compMkp;
    compAuto = s.compAuto;
    makeupGain = decibelsToGain (s.compMkp);

    eqOn = s.eqOn;
    eqSidechain = s.eqSidechain;
    eqPreDyn = s.eqPreDyn;

    const float loQ = s.loHiQ ? highQ : normalQ;
    const float hiQ = s.hiHiQ ? highQ : normalQ;
    eq.setBand (0, { s.loShelf ? EqBandType::lowShelf : EqBandType::peak, s.loFreq, s.loGain, loQ });
    eq.setBand (1, { EqBandType::peak, s.m1Freq, s.m1Gain, s.m1Q });
    eq.setBand (2, { EqBandType::peak, s.m2Freq, s.m2Gain, s.m2Q });
    eq.setBand (3, { s.hiShelf ? EqBandType::highShelf : EqBandType::peak, s.hiFreq, s.hiGain, hiQ });
}

float ChannelStrip::processSample (float x, float key)
{
    ChannelStrip* const strips[] = { this };
    float* const samples[] = { &x };
    processStrips (strips, samples, &key, 1);
    return x;
}

void ChannelStrip::processBlock (float* samples, const float* key, int numSamples)
{
    ChannelStrip* const strips[] = { this };
    float* const channels[] = { samples };
    processStrips (strips, channels, key, numSamples);
}

void ChannelStrip::processPairBlock (ChannelStrip& left, ChannelStrip& right, float* leftSamples, float* rightSamples,
                                     const float* key, int numSamples)
{
    ChannelStrip* const strips[] = { &left, &right };
    float* const channels[] = { leftSamples, rightSamples };
    processStrips (strips, channels, key, numSamples);
}

template <std::size_t N>
void ChannelStrip::processStrips (ChannelStrip* const (&strips)[N], float* const (&samples)[N], const float* key,
                                  int numSamples)
{
    // Each section runs through a whole run before the next one starts, so
    // the processor overlaps the work of many samples instead of waiting on
    // one sample's long chain of stages. The two sections whose chains from
    // sample to sample are the longest, the transformer and the dynamics,
    // overlap as well: the dynamics of each run go side by side with the
    // transformer of the next. Every section still takes the runs in order.
    Run<N> runs[2];
    Run<N>* older = nullptr; // the run waiting for its dynamics
    for (int start = 0;; start += maxRunLength)
    {
        Run<N>* newer = nullptr;
        if (start < numSamples)
        {
            newer = older == &runs[0] ? &runs[1] : &runs[0];
            startRun (strips, *newer, samples, key, start, std::min (maxRunLength, numSamples - start));
        }

        transformerBesideDynamics (strips, newer, older);
        if (older != nullptr)
            afterDynamics (strips, *older);
        if (newer == nullptr)
            return;
        beforeDynamics (strips, *newer);
        older = newer;
    }
}

template <std::size_t N>
void ChannelStrip::startRun (ChannelStrip* const (&strips)[N], Run<N>& run, float* const (&samples)[N],
                             const float* key, int start, int n)
{
    run.key = key != nullptr ? key + start : nullptr;
    run.n = n;
    for (std::size_t c = 0; c < N; ++c)
    {
        run.x[c] = samples[c] + start;
        strips[c]->glideAndPad (run.x[c], run.gain[c], n);
    }
}

template <std::size_t N>
void ChannelStrip::transformerBesideDynamics (ChannelStrip* const (&strips)[N], Run<N>* newer, Run<N>* older)
{
    // The strips also take turns at each sample, so that their chains run
    // side by side; the dynamics must, for the stereo link: the first strip
    // reads its partner's reductions of the previous sample, the second the
    // first's of this one.
    const int transformerLength = newer != nullptr ? newer->n : 0;
    const int dynamicsLength = older != nullptr ? older->n : 0;
    for (int i = 0; i < std::max (transformerLength, dynamicsLength); ++i)
    {
        if (i < transformerLength)
            for (std::size_t c = 0; c < N; ++c)
                if (! strips[c]->lineMode)
                    newer->x[c][i] = strips[c]->processMicTransformer (newer->x[c][i]);
        if (i < dynamicsLength)
            for (std::size_t c = 0; c < N; ++c)
            {
                const DynamicsGains gains = strips[c]->processDynamics (older->detector[c][i]);
                older->vcaDb[c][i] = gains.vcaDb;
                older->makeupDb[c][i] = gains.makeupDb;
            }
    }
}

template <std::size_t N>
void ChannelStrip::beforeDynamics (ChannelStrip* const (&strips)[N], Run<N>& run)
{
    for (std::size_t c = 0; c < N; ++c)
    {
        ChannelStrip& s = *strips[c];
        s.processInputAmplifier (run.x[c], run.gain[c], run.n);
        s.addNoiseAndFilter (run.x[c], run.gain[c], run.n);
        s.placeEqualiser (run.x[c], run.detector[c], run.key, run.n);
        s.detectorLevels (run.detector[c], run.n);
    }
}

template <std::size_t N>
void ChannelStrip::afterDynamics (ChannelStrip* const (&strips)[N], Run<N>& run)
{
    for (std::size_t c = 0; c < N; ++c)
    {
        ChannelStrip& s = *strips[c];
        float trim[maxRunLength] {};
        s.applyDynamics (run.x[c], run.vcaDb[c], run.makeupDb[c], run.n);
        s.placeEqualiserAfter (run.x[c], run.n);
        s.applyFaderAndOutputStage (run.x[c], trim, run.n);
        s.applySupply (run.x[c], trim, run.n);
    }
}
