#include "strip/ChannelStrip.h"

#include "strip/BlockMath.h"
#include "strip/SupplyWaveforms.h"

#include <algorithm>
#include <cmath>

namespace
{

float decibelsToGain (float db)
{
    return std::pow (10.0f, db / 20.0f);
}

float onePoleCoeff (double timeSeconds, double rate)
{
    return static_cast<float> (1.0 - std::exp (-1.0 / (rate * timeSeconds)));
}

// Scales each sample by the gain of its decibel value (n <= ChannelStrip::maxRunLength).
void applyDecibels (float* x, const float* decibels, int n)
{
    float gains[ChannelStrip::maxRunLength];
    blockmath::gainsOf (decibels, gains, n);
    for (int i = 0; i < n; ++i)
        x[i] = x[i] * gains[i];
}
} // namespace

void ChannelStrip::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    supply.prepare (sampleRate);

    // The microphone transformer's voicing.
    transformer.leakHz = 3.0;
    transformer.gainHz = 96.0;
    transformer.w = 0.1f;
    transformer.A = 0.04f;
    transformer.Ms = 1.0f;
    transformer.a = 0.3f;
    transformer.alpha = 0.0016f;
    transformer.k = 0.12f;
    transformer.c = 0.45f;
    transformer.prepare (sampleRate);

    micPreamp.prepare (sampleRate, false, 19.0);
    lineStage.prepare (sampleRate, false, 16.0);
    eqOutputStage.prepare (sampleRate, false, 19.0);
    outputStage.prepare (sampleRate, true, 16.0);

    gainSmoothCoeff = onePoleCoeff (0.01, sampleRate);
    phase100Step = static_cast<float> (628.318530717958 / sampleRate);
    outputLowpassCoeff = onePoleCoeff (0.18, sampleRate);
    micBandCoeff = static_cast<float> (std::clamp (1.0 - (48000.0 / sampleRate) * 0.028, 0.0, 1.0));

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
    linked = s.linkMode == LinkMode::stereo;
    inputGainTarget = decibelsToGain (s.line ? s.lineGain : s.inGain);
    phaseSign = s.phase ? -1.0f : 1.0f;
    padIn = s.inPad ? 0.0316228f : 1.0f;
    padOut = s.inPad ? 31.6228f : 1.0f;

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

    compThresholdDb = s.compThr - 20.0f - (s.compThrPull ? 20.0f : 0.0f);
    compSlope = dynamics::compressorSlope (std::max (s.compRatio >= 19.5f ? 1000.0f : s.compRatio, 1.0f));
    compFast = s.compFast;
    compReleaseMs = s.compRel;

    gateThresholdDb = s.gateThr - 20.0f - (s.gateThrPull ? 30.0f : 0.0f);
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

    const float loQ = s.loHiQ ? 2.0f : 0.71f;
    const float hiQ = s.hiHiQ ? 2.0f : 0.71f;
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

void ChannelStrip::glideAndPad (float* x, float* gain, int n)
{
    // The running values in locals throughout this file: the stores to the
    // sample arrays could otherwise alias the members, and every sample
    // would store and reload them.
    float smoothed = inputGainSmoothed;
    for (int i = 0; i < n; ++i)
    {
        smoothed += (inputGainTarget - smoothed) * gainSmoothCoeff;
        gain[i] = smoothed;
        x[i] = x[i] * (padIn * phaseSign);
    }
    inputGainSmoothed = smoothed;
}

void ChannelStrip::placeEqualiser (float* x, float* detector, const float* key, int n)
{
    // The equaliser before the dynamics, or in the detector path only; the
    // detector hears the key input while "Gate Ext Key" is on.
    if (eqSidechain)
    {
        const bool equaliseDetector = eqOn && ! gateKey;
        if (equaliseDetector)
            eq.processBlock (x, detector, n);
        for (int i = 0; i < n; ++i)
        {
            const float dry = eq.delayDry (x[i]);
            if (! equaliseDetector)
                detector[i] = dry;
            x[i] = dry;
        }
    }
    else
    {
        if (eqPreDyn)
            processEqInsert (x, n);
        std::copy (x, x + n, detector);
    }

    if (gateKey)
        for (int i = 0; i < n; ++i)
            detector[i] = key != nullptr ? key[i] : 0.0f;
}

void ChannelStrip::detectorLevels (float* detector, int n)
{
    if (! dynamicsOn())
        return;

    // A non-finite detector sample reads as silence, so it cannot poison the
    // detector states.
    for (int i = 0; i < n; ++i)
        detector[i] = std::max (1e-7f, std::isfinite (detector[i]) ? std::fabs (detector[i]) : 0.0f);
    blockmath::decibelsOf (detector, detector, n);
}

void ChannelStrip::applyDynamics (float* x, const float* vcaDb, const float* makeupDb, int n)
{
    // 0 dB is a gain of exactly 1, which leaves every sample as it is.
    applyDecibels (x, vcaDb, n);
    for (int i = 0; i < n; ++i)
        x[i] = applyVcaColour (x[i], vcaDb[i]);
    applyMakeup (x, makeupDb, n);
}

void ChannelStrip::placeEqualiserAfter (float* x, int n)
{
    if (! eqSidechain && ! eqPreDyn)
        processEqInsert (x, n);
}

void ChannelStrip::applyFaderAndOutputStage (float* x, float* trim, int n)
{
    float fader = faderGainSmoothed;
    float outputTrim = trimGainSmoothed;
    for (int i = 0; i < n; ++i)
    {
        fader += (faderGainTarget - fader) * gainSmoothCoeff;
        outputTrim += (trimGainTarget - outputTrim) * gainSmoothCoeff;
        x[i] = x[i] * fader;
        trim[i] = outputTrim;
    }
    faderGainSmoothed = fader;
    trimGainSmoothed = outputTrim;
    outputStage.processBlock (x, n);
}

float ChannelStrip::processMicTransformer (float x)
{
    float t = transformer.processSample (x);
    if (! std::isfinite (t))
    {
        transformer.reset();
        t = std::isfinite (x) ? x : 0.0f;
    }
    if (std::fabs (t) < 1e-25f)
        t = 0.0f;
    micBandState += (t - micBandState) * micBandCoeff;
    return micBandState;
}

void ChannelStrip::processInputAmplifier (float* x, const float* gain, int n)
{
    if (lineMode)
    {
        lineStage.processBlock (x, n);
        for (int i = 0; i < n; ++i)
            x[i] = x[i] * gain[i] * padOut;
        return;
    }

    // The microphone gain sets how hard the preamplifier is driven; dividing
    // by the drive afterwards restores the level.
    for (int i = 0; i < n; ++i)
        x[i] = x[i] * (gain[i] * 0.1f);
    micPreamp.processBlock (x, n);
    for (int i = 0; i < n; ++i)
        x[i] = x[i] / (gain[i] * 0.1f) * padOut;
}

void ChannelStrip::addNoiseAndFilter (float* x, const float* gain, int n)
{
    InputFilters highAndLowPass = filters;
    std::uint32_t noiseState = inputNoiseState;
    float noiseLowpass = inputNoiseLowpass;
    for (int i = 0; i < n; ++i)
    {
        const float r = nextLcgSample (noiseState);
        noiseLowpass += (r - noiseLowpass) * 0.0045f;
        const float weight = lineMode ? gain[i] : 1.0f;
        x[i] = highAndLowPass.process (x[i] + (5.0f * noiseLowpass + 0.78f * r) * 5.2e-8f * weight);
    }
    filters = highAndLowPass;
    inputNoiseState = noiseState;
    inputNoiseLowpass = noiseLowpass;
}

void ChannelStrip::processEqInsert (float* x, int n)
{
    // The equaliser always runs, so switching it in neither shifts the timing
    // nor starts it from stale state.
    float equalised[maxRunLength];
    eq.processBlock (x, equalised, n);
    for (int i = 0; i < n; ++i)
    {
        const float dry = eq.delayDry (x[i]);
        x[i] = eqOn ? equalised[i] : dry;
    }
    eqOutputStage.processBlock (x, n);
}

void ChannelStrip::updateDynamicsCoeffs()
{
    using dynamics::smoothingCoeff;
    const double perMs = samplesPerMs();
    DynamicsCoeffs& k = dynamicsCoeffs;
    k.fastAttack = smoothingCoeff (0.1f, perMs);
    k.followRelease = smoothingCoeff (60.0f, perMs);
    k.compRelease = smoothingCoeff (std::max (compReleaseMs, 0.05f), perMs);
    k.gateAttack = smoothingCoeff (gateFast ? 0.1f : 1.0f, perMs);
    k.gateDetectRelease = smoothingCoeff (32.0f, perMs);
    k.gateRelease = smoothingCoeff (std::max (gateReleaseMs, 0.05f), perMs);
}

ChannelStrip::DynamicsGains ChannelStrip::processDynamics (float levelDb)
{
    using namespace dynamics;
    const DynamicsCoeffs& k = dynamicsCoeffs;

    float totalDb = 0.0f;
    if (dynamicsOn())
    {
        float compDb = 0.0f;
        if (compOn)
        {
            compFollowDb += (levelDb > compFollowDb ? k.fastAttack : k.followRelease) * (levelDb - compFollowDb);

            // Only the programme-dependent attack and the automatic release
            // need a coefficient of their own in every sample.
            float coeff;
            if (levelDb > compLevelDb)
                coeff = compFast ? k.fastAttack : smoothingCoeff (compressorAttackMs (compFollowDb - compLevelDb), samplesPerMs());
            else
                coeff = compReleaseMs >= 2900.0f ? smoothingCoeff (autoReleaseMs (compGainDb), samplesPerMs()) : k.compRelease;
            compLevelDb += coeff * (levelDb - compLevelDb);

            compDb = compressorGainDb (compLevelDb - compThresholdDb, compSlope);
        }

        float gateDb = 0.0f;
        if (gateMode != GateMode::off)
        {
            gateLevelDb += (levelDb > gateLevelDb ? k.gateAttack : k.gateDetectRelease) * (levelDb - gateLevelDb);

            // Hysteresis of at least 1 dB.
            const float closeThresholdDb = gateThresholdDb - std::max (gateHystDb, 1.0f);
            if (gateLevelDb > gateThresholdDb)
                gateOpen = true;
            else if (gateLevelDb < closeThresholdDb)
                gateOpen = false;

            const float targetDb = gateTargetDb (gateMode, gateOpen, gateInv, gateLevelDb, closeThresholdDb, gateRangeDb);
            gateGainState += (targetDb > gateGainState ? k.gateAttack : k.gateRelease) * (targetDb - gateGainState);
            gateDb = gateGainState;
        }

        gateGainDb = gateDb;
        compGainDb = compDb;
        totalDb = gateDb + compDb;
    }

    // Stereo link: both strips apply the larger reduction of the pair, for the
    // compressor and the gate separately.
    float compDb = compReductionDb();
    if (linked && partner != nullptr)
    {
        compDb = std::min (partner->compReductionDb(), compDb);
        totalDb = std::min (partner->gateReductionDb(), gateReductionDb()) + compDb;
    }

    // The automatic make-up follows the linked compressor reduction slowly.
    float makeup = 0.0f;
    if (! compOn)
        autoMakeupDb = 0.0f;
    else if (compAuto)
    {
        autoMakeupDb += (-compDb - autoMakeupDb) * 6e-4f;
        makeup = autoMakeupDb + makeupDb;
    }
    return { totalDb, makeup };
}

float ChannelStrip::applyVcaColour (float x, float gainDb)
{
    // The VCA's departure from a perfect gain element, blended between the two
    // measured reductions around the present one, with antiderivative
    // antialiasing across the step from the previous sample.
    const norvwirn::VcaTableSet& vca = *vcaTables;
    const auto& levels = vca.levelsDb;
    const double input = x;
    const double v = std::isnan (input) ? 0.0 : std::clamp (input, -vca.inputRange, vca.inputRange);

    const double reduction = std::min (24.0, std::fabs (static_cast<double> (gainDb)));
    std::size_t i = 0;
    while (i < 4 && reduction > levels[i + 1])
        ++i;
    const double width = levels[i + 1] - levels[i];
    const double weight = width > 1e-9 ? (reduction - levels[i]) / width : 0.0;

    // Table i blended towards table i + 1; the second lookup is skipped at
    // weight 0, where it would not change the result.
    const auto blend = [&] (double z, const auto& curves)
    {
        const double lower = vca.lookup (z, curves[i]);
        return weight == 0.0 ? lower : lower + weight * (vca.lookup (z, curves[i + 1]) - lower);
    };

    double deviation;
    if (std::fabs (v - vcaPrevInput) > 1e-4)
        deviation = (blend (v, vca.integrals) - blend (vcaPrevInput, vca.integrals)) / (v - vcaPrevInput);
    else
        deviation = blend ((v + vcaPrevInput) * 0.5, vca.tables);

    const double y = deviation + input;
    vcaPrevInput = v;
    return std::isfinite (y) ? static_cast<float> (y) : 0.0f;
}

void ChannelStrip::applyMakeup (float* x, const float* makeupDb, int n)
{
    if (! compOn)
        return;
    if (! compAuto)
    {
        for (int i = 0; i < n; ++i)
            x[i] = x[i] * makeupGain;
        return;
    }

    applyDecibels (x, makeupDb, n);
}

void ChannelStrip::applySupply (float* x, const float* trim, int n)
{
    float y[maxRunLength] {};
    float presences[maxRunLength] {};
    float lowpass = outputLowpass;
    float present = presence;
    for (int i = 0; i < n; ++i)
    {
        // A slight lift of the lowest frequencies.
        const float trimmed = x[i] * trim[i];
        lowpass += (trimmed - lowpass) * outputLowpassCoeff;
        y[i] = trimmed + 0.003f * lowpass;

        // Hum leaks in only while a signal is present: fast rise, slow fall.
        const float presenceTarget = std::fabs (y[i]) > 1e-4f ? 1.0f : 0.0f;
        present += (presenceTarget - present) * (presenceTarget > present ? 0.02f : 3e-4f);
        presences[i] = present;
    }
    outputLowpass = lowpass;
    presence = present;

    SupplyModel::Reading readings[maxRunLength];
    supply.processBlock (y, readings, n);

    float phases[maxRunLength] {};
    float phase = phase100;
    for (int i = 0; i < n; ++i)
    {
        phase += phase100Step;
        if (phase > supplywave::twoPiF)
            phase -= supplywave::twoPiF;
        phases[i] = phase;
    }
    phase100 = phase;
    float tones[maxRunLength]; // the 100 Hz component
    blockmath::sinesOf (phases, tones, n);

    std::uint32_t noiseState = outputNoiseState;
    for (int i = 0; i < n; ++i)
    {
        float z = readings[i].hum * humLevel * presences[i] + readings[i].gain * y[i];
        const float noise = nextLcgSample (noiseState);
        z = tones[i] * 6.4e-6f * presences[i] + z + noise * 3.9e-6f;
        x[i] = std::isfinite (z) ? z : 0.0f;
    }
    outputNoiseState = noiseState;
}
