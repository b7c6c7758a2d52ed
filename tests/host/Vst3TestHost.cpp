/*
 * Finds the built VST3 bundle from a path fixed at compile time and reaches it in two ways. The
 * first goes through JUCE's VST3 hosting, which scans the bundle and builds an instance as a host
 * would. The second opens the module's shared library directly, calls its exported entry points
 * and reads its class factory. readFactory calls ModuleEntry before GetPluginFactory, and calls
 * ModuleExit only after releasing the factory interfaces it took.
 */
#include "Vst3TestHost.h"

#include <pluginterfaces/base/ipluginbase.h>

namespace vst3host
{
namespace
{
    // Follows the VST3 bundle layout for 64-bit Linux: a bundle named X.vst3 keeps its library at
    // Contents/x86_64-linux/X.so.
    juce::File moduleLibrary()
    {
        return bundle().getChildFile ("Contents")
                       .getChildFile ("x86_64-linux")
                       .getChildFile (bundle().getFileNameWithoutExtension() + ".so");
    }

    // SDK text fields may fill their array without a terminator, so strnlen stops at capacity and
    // a full N-byte field gives N characters.
    juce::String fromAscii (const char* text, size_t capacity)
    {
        return juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + strnlen (text, capacity)));
    }

    // Takes the capacity from the array's own size, so each field is read within its bounds.
    template <size_t N>
    juce::String fromAscii (const char (&text)[N]) { return fromAscii (text, N); }
}

juce::File bundle()
{
    return juce::File (NORV_VST3_BUNDLE);
}

juce::OwnedArray<juce::PluginDescription> scan()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle().getFullPathName());
    return found;
}

std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize)
{
    const auto found = scan();

    if (found.isEmpty())
        return {};

    juce::VST3PluginFormat format;
    juce::String error;
    // Only the first scanned description is used, and the error text is dropped, so a failure
    // shows only as a null result.
    return format.createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error);
}

FactoryInfo readFactory()
{
    using namespace Steinberg;
    using EntryFunction = bool (*) (void*);
    using ExitFunction = bool (*)();
    using GetFactoryFunction = IPluginFactory* (*)();

    FactoryInfo info;
    juce::DynamicLibrary library;

    if (! library.open (moduleLibrary().getFullPathName()))
        return info;

    auto entry = reinterpret_cast<EntryFunction> (library.getFunction ("ModuleEntry"));
    auto exit = reinterpret_cast<ExitFunction> (library.getFunction ("ModuleExit"));
    auto getFactory = reinterpret_cast<GetFactoryFunction> (library.getFunction ("GetPluginFactory"));
    // All three exports must be present before any of them is called.
    info.hasEntryPoints = entry != nullptr && exit != nullptr && getFactory != nullptr;

    // If ModuleEntry fails, hasEntryPoints stays true but vendor and classes stay empty, and
    // ModuleExit is not called.
    if (! info.hasEntryPoints || ! entry (library.getNativeHandle()))
        return info;

    if (auto* factory = getFactory())
    {
        PFactoryInfo factoryInfo;
        if (factory->getFactoryInfo (&factoryInfo) == kResultOk)
            info.vendor = fromAscii (factoryInfo.vendor);

        IPluginFactory2* factory2 = nullptr;
        // The extended interface is optional: if the query fails, factory2 stays null and each
        // class is still counted, as an empty ClassInfo.
        factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2));

        for (int32 i = 0; i < factory->countClasses(); ++i)
        {
            ClassInfo classInfo;
            PClassInfo2 info2;

            if (factory2 != nullptr && factory2->getClassInfo2 (i, &info2) == kResultOk)
            {
                classInfo = { fromAscii (info2.name), fromAscii (info2.category), fromAscii (info2.subCategories),
                              fromAscii (info2.vendor), fromAscii (info2.version), fromAscii (info2.sdkVersion) };
            }

            // A class whose extended info can't be read still takes its slot, so classes.size()
            // matches countClasses().
            info.classes.push_back (classInfo);
        }

        if (factory2 != nullptr)
            factory2->release();

        factory->release();
    }

    // Runs after both interfaces are released, whether or not a factory was returned.
    exit();
    return info;
}
} // namespace vst3host
