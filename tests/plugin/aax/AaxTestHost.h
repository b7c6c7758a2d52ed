#pragma once

#include "plugin/AaxHostInterface.h"
#include "tests/support/ModuleLibrary.h"

#include <string>
#include <vector>

// A small host for the AAX module: loads the built bundle with the platform's
// loader, looks up the entry points, keeps copies of what the module
// registers and drives instances through the instance calls.
namespace aaxhost
{
// The bundle in the build tree, and the library inside it where a host looks.
std::string bundle();
std::string libraryInBundle (const std::string& bundlePath);

// True while the process has the library loaded.
bool isInProcess (const std::string& library);

struct Parameter
{
    std::string id, name;
    double minimum = 0, maximum = 0, defaultNormalised = 0;
    int32_t steps = 0;
};

struct Meter
{
    std::string id, name;
    int32_t kind = -1;
};

struct Effect
{
    std::string manufacturer, name, effectId;
    int32_t versionMajor = 0, versionMinor = 0, versionPatch = 0;
    uint32_t category = 0, manufacturerId = 0, productId = 0;
    std::vector<NaxStemPair> stems;
    std::vector<Parameter> parameters;
    std::vector<Meter> meters;
};

// What the host keeps from ACFRegisterPlugin and ACFRegisterComponent.
struct Registration
{
    std::vector<Effect> effects;
    std::vector<std::string> components;

    NaxRegistry registry();
};

// The loaded module; unloaded when destroyed.
class Module
{
public:
    explicit Module (const std::string& library);
    ~Module();

    Module (const Module&) = delete;
    Module& operator= (const Module&) = delete;

    bool isLoaded() const { return library.isLoaded(); }
    // Why the library did not load, in the loader's words.
    const std::string& failure() const { return library.failure(); }
    bool hasEntryPoints() const;
    bool exports (const char* symbol) const;
    void unload();

    // The entry points; all null when the library did not load.
    struct EntryPoints
    {
        decltype (&ACFGetSDKVersion) getSdkVersion = nullptr;
        decltype (&ACFStartup) startup = nullptr;
        decltype (&ACFRegisterPlugin) registerPlugin = nullptr;
        decltype (&ACFRegisterComponent) registerComponent = nullptr;
        decltype (&ACFGetClassFactory) getClassFactory = nullptr;
        decltype (&ACFCanUnloadNow) canUnloadNow = nullptr;
        decltype (&ACFShutdown) shutdown = nullptr;
    };

    EntryPoints entry;

private:
    ModuleLibrary library;
};

// One effect instance; destroyed with this object.
class Instance
{
public:
    explicit Instance (const NaxEffectFactory& factory);
    ~Instance();

    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    NaxInstance* get() const { return instance; }
    const NaxEffectFactory& calls() const { return factory; }

    NaxResult prepare (double sampleRate, int32_t maxFrames, int32_t stem);
    NaxResult set (const char* parameterId, double normalised);
    double get (const char* parameterId) const; // NaN when refused
    std::vector<char> state() const;
    NaxResult restore (const std::vector<char>& state);

private:
    const NaxEffectFactory& factory;
    NaxInstance* instance = nullptr;
};
}
