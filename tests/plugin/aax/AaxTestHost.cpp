/*
 * Loads the AAX module library, finds its ACF entry points by name, collects what the module
 * registers and drives one effect instance through the factory's function table.
 * Registration::registry hands the module a callback table whose context pointer is the
 * Registration itself; addEffect and addComponent cast it back and copy every string into
 * std::string, so nothing kept points into the module's memory. Module resolves the entry points
 * in its constructor, and unload clears them together with the library. Instance creates the
 * effect on construction and destroys it on destruction, and reads state through the keepState
 * callback.
 */
#include "tests/plugin/aax/AaxTestHost.h"

#include <cmath>
#include <limits>

namespace aaxhost
{
std::string bundle()
{
    return NORV_AAX_BUNDLE;
}

std::string libraryInBundle (const std::string& bundlePath)
{
    // Where a host looks for the library inside the bundle on each platform.
#if defined(_WIN32)
    constexpr auto folder = "/Contents/x64/", suffix = ".aaxplugin";
#else
    constexpr auto folder = "/Contents/x86_64-linux/", suffix = ".so";
#endif
    // For "build/Norv.aaxplugin" the name is "Norv.aaxplugin" and the stem is "Norv", giving
    // "build/Norv.aaxplugin/Contents/x86_64-linux/Norv.so"; with no '/' the npos + 1 wraps to 0
    // and the whole path is the name.
    const auto name = bundlePath.substr (bundlePath.find_last_of ('/') + 1);
    // A name with no '.' keeps all of it as the stem, since substr to npos takes the rest.
    const auto stem = name.substr (0, name.find_last_of ('.'));
    return bundlePath + folder + stem + suffix;
}

bool isInProcess (const std::string& library)
{
    return ModuleLibrary::isInProcess (library);
}

//==============================================================================
namespace
{
    std::string text (const char* value)
    {
        // Null strings from the module become empty, because building a std::string from a null
        // pointer is undefined.
        return value != nullptr ? value : "";
    }

    Effect copyOf (const NaxEffectDescription& description)
    {
        // The three trailing braces are the stems, parameters and meters, filled below from the
        // counted arrays; a count of zero or less leaves them empty.
        Effect effect { text (description.manufacturer), text (description.name), text (description.effectId), description.versionMajor, description.versionMinor, description.versionPatch, description.category, description.manufacturerId, description.productId, {}, {}, {} };

        for (int32_t i = 0; i < description.numStems; ++i)
            effect.stems.push_back (description.stems[i]);

        for (int32_t i = 0; i < description.numParameters; ++i)
        {
            const auto& p = description.parameters[i];
            effect.parameters.push_back ({ text (p.id), text (p.name), p.minimum, p.maximum, p.defaultNormalised, p.steps });
        }

        for (int32_t i = 0; i < description.numMeters; ++i)
        {
            const auto& m = description.meters[i];
            effect.meters.push_back ({ text (m.id), text (m.name), m.kind });
        }

        return effect;
    }

    NaxResult addEffect (void* host, const NaxEffectDescription* description)
    {
        if (description == nullptr)
            return NAX_ERROR_NULL_POINTER;

        // Each call appends, so an effect registered twice is kept twice.
        static_cast<Registration*> (host)->effects.push_back (copyOf (*description));
        return NAX_OK;
    }

    NaxResult addComponent (void* host, const char* classId)
    {
        if (classId == nullptr)
            return NAX_ERROR_NULL_POINTER;

        static_cast<Registration*> (host)->components.emplace_back (classId);
        return NAX_OK;
    }

    void keepState (void* host, const void* data, size_t size)
    {
        const auto* bytes = static_cast<const char*> (data);
        // assign replaces what was there, so if getState calls back more than once only the last
        // bytes remain.
        static_cast<std::vector<char>*> (host)->assign (bytes, bytes + size);
    }

    template <typename Function>
    void lookUp (const ModuleLibrary& library, const char* name, Function& function)
    {
        // A missing symbol gives null, which hasEntryPoints relies on.
        function = reinterpret_cast<Function> (library.symbol (name));
    }
}

NaxRegistry Registration::registry()
{
    return { this, addEffect, addComponent };
}

//==============================================================================
Module::Module (const std::string& path)
    : library (path)
{
    lookUp (library, "ACFGetSDKVersion", entry.getSdkVersion);
    lookUp (library, "ACFStartup", entry.startup);
    lookUp (library, "ACFRegisterPlugin", entry.registerPlugin);
    lookUp (library, "ACFRegisterComponent", entry.registerComponent);
    lookUp (library, "ACFGetClassFactory", entry.getClassFactory);
    lookUp (library, "ACFCanUnloadNow", entry.canUnloadNow);
    lookUp (library, "ACFShutdown", entry.shutdown);
}

Module::~Module()
{
    unload();
}

bool Module::hasEntryPoints() const
{
    return entry.getSdkVersion != nullptr && entry.startup != nullptr && entry.registerPlugin != nullptr
           && entry.registerComponent != nullptr && entry.getClassFactory != nullptr && entry.canUnloadNow != nullptr
           && entry.shutdown != nullptr;
}

bool Module::exports (const char* symbol) const
{
    return library.symbol (symbol) != nullptr;
}

void Module::unload()
{
    library.unload();
    // Clearing the pointers makes hasEntryPoints false after unload, so no pointer into the
    // unloaded library is left to call.
    entry = {};
}

//==============================================================================
Instance::Instance (const NaxEffectFactory& calls)
    : factory (calls)
{
    // create writes into instance; if it leaves it null, the destructor skips destroy.
    factory.create (&instance);
}

Instance::~Instance()
{
    if (instance != nullptr)
        factory.destroy (instance);
}

NaxResult Instance::prepare (double sampleRate, int32_t maxFrames, int32_t stem)
{
    // The one stem index fills both members of the pair.
    return factory.prepare (instance, sampleRate, maxFrames, { stem, stem });
}

NaxResult Instance::set (const char* parameterId, double normalised)
{
    return factory.setParameter (instance, parameterId, normalised);
}

double Instance::get (const char* parameterId) const
{
    double value = 0.0;
    // NaN compares unequal to everything, so a refused read fails any equality check against an
    // expected value.
    return factory.getParameter (instance, parameterId, &value) == NAX_OK ? value : std::numeric_limits<double>::quiet_NaN();
}

std::vector<char> Instance::state() const
{
    std::vector<char> state;
    factory.getState (instance, keepState, &state);
    return state;
}

NaxResult Instance::restore (const std::vector<char>& state)
{
    return factory.setState (instance, state.data(), state.size());
}
} // namespace aaxhost
