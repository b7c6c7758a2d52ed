// The AAX module's entry points: its identity, its description of the effect,
// the instance calls and JUCE's lifetime inside the module.

#include "plugin/AaxEffect.h"

#include <atomic>
#include <cstring>
#include <iterator>

// The handle the header leaves opaque. Each one wraps one AaxEffect, made by createInstance and
// freed by destroyInstance.
struct NaxInstance
{
    AaxEffect effect;
};

namespace
{
namespace identity
{
    constexpr const char* manufacturer = NORV_COMPANY_NAME;
    constexpr const char* name = NORV_PRODUCT_NAME;
    // This is also the only class ID that ACFGetClassFactory accepts and the one
    // ACFRegisterComponent names.
    constexpr const char* effectId = "com.norvaudio.sarnelchannel";
    constexpr int32_t version[] { NORV_VERSION_MAJOR, NORV_VERSION_MINOR, NORV_VERSION_PATCH };
    constexpr uint32_t category = NAX_CATEGORY_DYNAMICS;
    constexpr uint32_t manufacturerId = NAX_FOURCC ('Q', 'z', 'm', 't');
    constexpr uint32_t productId = NAX_FOURCC ('K', 'x', 'l', 'o');
    // Only mono to mono and stereo to stereo are offered; no pair changes the channel count.
    constexpr NaxStemPair stems[] { { NAX_STEM_MONO, NAX_STEM_MONO }, { NAX_STEM_STEREO, NAX_STEM_STEREO } };
}

// JUCE runs inside the module from ACFStartup to ACFShutdown, as it does
// inside JUCE's own client layers.
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceRuntime;
// Counts instances between a successful create and their destroy. ACFCanUnloadNow and ACFShutdown
// refuse while it is above zero.
std::atomic<int> liveInstances { 0 };

// JUCE counts as started exactly while the initialiser object exists.
bool isStarted() noexcept { return juceRuntime != nullptr; }

// Nothing may be thrown across the boundary.
template <typename Call>
NaxResult guarded (Call&& call) noexcept
{
    // Any exception from the call, std::bad_alloc from new included, becomes NAX_ERROR_INTERNAL,
    // so the call has to return a NaxResult on every path.
    try
    {
        return call();
    }
    catch (...)
    {
        return NAX_ERROR_INTERNAL;
    }
}

// The id and name fields point into the parameter's ID and into name, so both must outlive the
// returned struct. A continuous parameter reports 0 steps.
NaxParameterInfo describeControl (const juce::RangedAudioParameter& control, const juce::String& name)
{
    const auto& range = control.getNormalisableRange();
    return { control.paramID.toRawUTF8(), name.toRawUTF8(),
             range.start, range.end, control.getDefaultValue(),
             control.isDiscrete() ? control.getNumSteps() : 0 };
}

NaxResult describeEffect (const NaxRegistry& registry)
{
    // Like JUCE's AAX layer, read everything from a processor built for the purpose.
    const auto processor = createAaxProcessor();
    const HostParameters parameters (*processor);

    // The names are held here because the descriptions keep raw pointers into them, and those
    // pointers must stay valid until addEffect returns.
    std::vector<juce::String> controlNames, meterNames;

    for (const auto* control : parameters.controls)
        controlNames.push_back (control->getName (1024));

    for (const auto* meter : parameters.meters)
        meterNames.push_back (meter->getName (1024));

    std::vector<NaxParameterInfo> controls;

    for (size_t i = 0; i < parameters.controls.size(); ++i)
        controls.push_back (describeControl (*parameters.controls[i], controlNames[i]));

    // Master Bypass comes after the processor's controls, so the host lists it last: range 0..1,
    // default off, two steps.
    controls.push_back ({ masterBypass::id, masterBypass::name, 0.0, 1.0, 0.0, 2 });

    std::vector<NaxMeterInfo> meters;

    // Meters keep the processor's order, which is the order process writes their values.
    for (size_t i = 0; i < parameters.meters.size(); ++i)
        meters.push_back ({ parameters.meters[i]->paramID.toRawUTF8(), meterNames[i].toRawUTF8(),
                            meterKind (parameters.meters[i]->getCategory()) });

    // Everything this points to lives in this stack frame. That matches the header's rule that the
    // pointers are valid only during addEffect.
    const NaxEffectDescription description {
        identity::manufacturer, identity::name, identity::effectId,
        identity::version[0], identity::version[1], identity::version[2],
        identity::category, identity::manufacturerId, identity::productId,
        identity::stems, (int32_t) std::size (identity::stems),
        controls.data(), (int32_t) controls.size(),
        meters.data(), (int32_t) meters.size()
    };

    return registry.addEffect (registry.host, &description);
}

//==============================================================================
NaxResult createInstance (NaxInstance** instance) noexcept
{
    return guarded ([&]() -> NaxResult
                    {
            if (instance == nullptr)
                return NAX_ERROR_NULL_POINTER;

            // Building an instance builds a processor, which needs JUCE running.
            if (! isStarted())
                return NAX_ERROR_NOT_STARTED;

            *instance = new NaxInstance();
            // The count goes up only after construction succeeds. A throwing constructor leaves
            // both the count and *instance unchanged.
            ++liveInstances;
            return NAX_OK; });
}

NaxResult destroyInstance (NaxInstance* instance) noexcept
{
    return guarded ([&]() -> NaxResult
                    {
            if (instance == nullptr)
                return NAX_ERROR_NULL_POINTER;

            // The count keeps ACFShutdown from stopping JUCE before this delete has destroyed the
            // instance's processor.
            delete instance;
            --liveInstances;
            return NAX_OK; });
}

NaxResult prepareInstance (NaxInstance* instance, double sampleRate, int32_t maxFrames, NaxStemPair stems) noexcept
{
    return guarded ([&]() -> NaxResult
                    { return instance == nullptr ? NAX_ERROR_NULL_POINTER : instance->effect.prepare (sampleRate, maxFrames, stems); });
}

NaxResult processInstance (NaxInstance* instance, const NaxAudioBlock* block) noexcept
{
    return guarded ([&]() -> NaxResult
                    { return instance == nullptr || block == nullptr ? NAX_ERROR_NULL_POINTER : instance->effect.process (*block); });
}

NaxResult setInstanceParameter (NaxInstance* instance, const char* parameterId, double normalised) noexcept
{
    return guarded ([&]() -> NaxResult
                    { return instance == nullptr ? NAX_ERROR_NULL_POINTER : instance->effect.setParameter (parameterId, normalised); });
}

NaxResult getInstanceParameter (NaxInstance* instance, const char* parameterId, double* normalised) noexcept
{
    return guarded ([&]() -> NaxResult
                    { return instance == nullptr || normalised == nullptr ? NAX_ERROR_NULL_POINTER
                                                                          : instance->effect.getParameter (parameterId, *normalised); });
}

NaxResult getInstanceLatency (NaxInstance* instance, int32_t* samples) noexcept
{
    return guarded ([&]() -> NaxResult
                    {
            if (instance == nullptr || samples == nullptr)
                return NAX_ERROR_NULL_POINTER;

            *samples = instance->effect.getLatency();
            return NAX_OK; });
}

NaxResult getInstanceState (NaxInstance* instance, NaxStateWriter writer, void* host) noexcept
{
    return guarded ([&]() -> NaxResult
                    {
            if (instance == nullptr || writer == nullptr)
                return NAX_ERROR_NULL_POINTER;

            // The block is local, so the pointer handed to writer is valid only during that call.
            const auto state = instance->effect.getState();
            writer (host, state.getData(), state.getSize());
            return NAX_OK; });
}

NaxResult setInstanceState (NaxInstance* instance, const void* data, size_t size) noexcept
{
    return guarded ([&]() -> NaxResult
                    { return instance == nullptr ? NAX_ERROR_NULL_POINTER : instance->effect.setState (data, size); });
}

// One constant table is shared by every instance. Its address, handed out by ACFGetClassFactory,
// stays valid for as long as the module is loaded.
constexpr NaxEffectFactory factory {
    createInstance, destroyInstance, prepareInstance, processInstance,
    setInstanceParameter, getInstanceParameter, getInstanceLatency,
    getInstanceState, setInstanceState
};
}

//==============================================================================
NaxResult ACFGetSDKVersion (uint64_t* version)
{
    if (version == nullptr)
        return NAX_ERROR_NULL_POINTER;

    *version = NAX_INTERFACE_VERSION;
    return NAX_OK;
}

NaxResult ACFStartup (void)
{
    return guarded ([]() -> NaxResult
                    {
        // A second ACFStartup finds the runtime already set and returns NAX_OK without making
        // another.
        if (! isStarted())
            juceRuntime = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

        return NAX_OK; });
}

NaxResult ACFRegisterPlugin (const NaxRegistry* registry)
{
    return guarded ([&]() -> NaxResult
                    {
        if (registry == nullptr || registry->addEffect == nullptr)
            return NAX_ERROR_NULL_POINTER;

        if (! isStarted())
            return NAX_ERROR_NOT_STARTED;

        return describeEffect (*registry); });
}

NaxResult ACFRegisterComponent (const NaxRegistry* registry)
{
    return guarded ([&]() -> NaxResult
                    {
        if (registry == nullptr || registry->addComponent == nullptr)
            return NAX_ERROR_NULL_POINTER;

        return registry->addComponent (registry->host, identity::effectId); });
}

NaxResult ACFGetClassFactory (const char* classId, const NaxEffectFactory** result)
{
    if (classId == nullptr || result == nullptr)
        return NAX_ERROR_NULL_POINTER;

    // Any ID other than the effect's gets NAX_ERROR_UNKNOWN_ID, and *result is left as it was.
    if (std::strcmp (classId, identity::effectId) != 0)
        return NAX_ERROR_UNKNOWN_ID;

    *result = &factory;
    return NAX_OK;
}

NaxResult ACFCanUnloadNow (void)
{
    return liveInstances.load() == 0 ? NAX_OK : NAX_ERROR_BUSY;
}

NaxResult ACFShutdown (void)
{
    return guarded ([]() -> NaxResult
                    {
        if (! isStarted())
            return NAX_ERROR_NOT_STARTED;

        // JUCE must outlive every processor it runs.
        if (liveInstances.load() != 0)
            return NAX_ERROR_BUSY;

        // Destroying the initialiser stops JUCE and makes isStarted false again, so a later
        // ACFStartup can start it anew.
        juceRuntime.reset();
        return NAX_OK; });
}
