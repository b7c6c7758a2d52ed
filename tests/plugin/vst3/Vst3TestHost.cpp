/*
 * Hosts the built VST3 bundle for tests in two ways: through JUCE's VST3PluginFormat, which scans
 * and instantiates it as a DAW would, and by loading the module's shared library directly to call
 * its exported entry, factory and exit functions. moduleLibrary builds the library's path inside
 * the bundle from the platform constants, and scan picks between that path and the bundle by
 * hostTakesLibrary. processReadingOutputParameters reaches past the JUCE wrapper to the plug-in's
 * IAudioProcessor, runs one block on a separate thread with a stack-owned OutputParameterChanges,
 * and maps the queues it collects back to JUCE parameter indices. componentState and
 * hostStateWithComponent convert between JUCE's XML-wrapped host state and the raw component
 * stream.
 */
#include "tests/plugin/vst3/Vst3TestHost.h"
#include "tests/support/ModuleLibrary.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <thread>

namespace vst3host
{
namespace
{
    // Where the module's library lies in the bundle, and the calls around the
    // factory that the module exports, on each platform.
#if JUCE_WINDOWS
    constexpr auto libraryFolder = "x86_64-win", librarySuffix = ".vst3";
    // JUCE 7's hosting on Windows takes a module by its library, inside the bundle.
    constexpr bool hostTakesLibrary = true;

    // InitDll is looked up as a no-argument call returning bool; a missing symbol counts as
    // failure, just like a false return.
    bool enterModule (const ModuleLibrary& library)
    {
        auto entry = reinterpret_cast<bool (*)()> (library.symbol ("InitDll"));
        return entry != nullptr && entry();
    }

    constexpr auto exitName = "ExitDll";
#else
    constexpr auto libraryFolder = "x86_64-linux", librarySuffix = ".so";
    constexpr bool hostTakesLibrary = false;

    // ModuleEntry takes the library's native handle; a missing symbol or a false return means the
    // module was not entered.
    bool enterModule (const ModuleLibrary& library)
    {
        auto entry = reinterpret_cast<bool (*) (void*)> (library.symbol ("ModuleEntry"));
        return entry != nullptr && entry (library.nativeHandle());
    }

    constexpr auto exitName = "ModuleExit";
#endif

    // For example, a bundle Foo.vst3 on Linux gives Foo.vst3/Contents/x86_64-linux/Foo.so.
    juce::File moduleLibrary()
    {
        return bundle().getChildFile ("Contents").getChildFile (libraryFolder).getChildFile (bundle().getFileNameWithoutExtension() + librarySuffix);
    }

    // strnlen stops at the field's capacity, so a fixed-size field filled to the end with no
    // terminator still yields at most capacity bytes, decoded as UTF-8.
    juce::String fromAscii (const char* text, size_t capacity)
    {
        return juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + strnlen (text, capacity)));
    }

    // The array's full size serves as the capacity, so the fixed char arrays of the factory's info
    // structs are read without passing their lengths by hand.
    template <size_t N>
    juce::String fromAscii (const char (&text)[N])
    {
        return fromAscii (text, N);
    }

    // The host side of a block's output parameter changes: one queue per
    // parameter, keeping only the points' values. Lives on the caller's stack.
    class OutputParameterChanges final : public Steinberg::Vst::IParameterChanges
    {
    public:
        // Every point is kept without its sample offset: addPoint ignores the offset it is given
        // and getPoint reports 0, so only the order of the values survives.
        struct Queue final : Steinberg::Vst::IParamValueQueue
        {
            Steinberg::Vst::ParamID id = 0;
            std::vector<double> values;

            // No other interface is offered, and reference counting does nothing, because the
            // object's lifetime belongs to the owning vector and not to the plug-in.
            Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
            {
                *obj = nullptr;
                return Steinberg::kNoInterface;
            }
            Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
            Steinberg::uint32 PLUGIN_API release() override { return 1; }
            Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
            Steinberg::int32 PLUGIN_API getPointCount() override { return (Steinberg::int32) values.size(); }

            Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset, Steinberg::Vst::ParamValue& value) override
            {
                if (index < 0 || index >= getPointCount())
                    return Steinberg::kInvalidArgument;

                offset = 0;
                value = values[(size_t) index];
                return Steinberg::kResultOk;
            }

            Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue value, Steinberg::int32& index) override
            {
                // The new point's index is the count before the push, so indices run 0, 1, 2 in
                // the order the points were added.
                index = getPointCount();
                values.push_back (value);
                return Steinberg::kResultOk;
            }
        };

        // unique_ptr keeps each queue at a fixed address, so a pointer returned by
        // addParameterData stays valid when later additions grow the vector.
        std::vector<std::unique_ptr<Queue>> queues;

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
        {
            *obj = nullptr;
            return Steinberg::kNoInterface;
        }
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        Steinberg::int32 PLUGIN_API getParameterCount() override { return (Steinberg::int32) queues.size(); }

        Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
        {
            return index >= 0 && index < getParameterCount() ? queues[(size_t) index].get() : nullptr;
        }

        // A new queue is appended on every call, even for an id already present; the caller reads
        // the queues in order, so the later queue's last value wins for that parameter.
        Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id, Steinberg::int32& index) override
        {
            index = getParameterCount();
            queues.push_back (std::make_unique<Queue>());
            queues.back()->id = id;
            return queues.back().get();
        }
    };
}

juce::File bundle()
{
    // The path comes from the NORV_VST3_BUNDLE macro, which is fixed when the tests are compiled.
    return juce::File (NORV_VST3_BUNDLE);
}

juce::String loadFailure()
{
    // The library is loaded here only to learn whether the platform loader accepts it; the
    // ModuleLibrary goes out of scope on return.
    const ModuleLibrary library (moduleLibrary().getFullPathName().toStdString());

    if (! library.isLoaded())
        return library.failure();

    // A library that loads rules out the platform loader as the cause, so the message points at
    // the bundle instead.
    return "the library loads, but the host found no plug-in in " + bundle().getFullPathName();
}

juce::OwnedArray<juce::PluginDescription> scan()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    // JUCE's scanner is handed the inner library where hostTakesLibrary is set, and the bundle
    // folder elsewhere.
    format.findAllTypesForFile (found, (hostTakesLibrary ? moduleLibrary() : bundle()).getFullPathName());
    return found;
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize)
{
    // Each call scans anew and uses the first description only; an empty scan gives null, and a
    // failed creation also gives null, its error text discarded.
    const auto found = scan();

    if (found.isEmpty())
        return {};

    juce::VST3PluginFormat format;
    juce::String error;
    return format.createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error);
}

FactoryInfo readFactory()
{
    using namespace Steinberg;
    using ExitFunction = bool (*)();
    using GetFactoryFunction = IPluginFactory* (*) ();

    // info starts with no vendor, no classes and hasEntryPoints false, so an unloadable library
    // returns it unchanged.
    FactoryInfo info;
    const ModuleLibrary library (moduleLibrary().getFullPathName().toStdString());

    if (! library.isLoaded())
        return info;

    auto exit = reinterpret_cast<ExitFunction> (library.symbol (exitName));
    auto getFactory = reinterpret_cast<GetFactoryFunction> (library.symbol ("GetPluginFactory"));
    // Both exports are checked before entering, so exit is never called through a null pointer.
    info.hasEntryPoints = exit != nullptr && getFactory != nullptr;

    // A failed entry call also clears hasEntryPoints, and exit is then skipped because the module
    // was never entered.
    if (! info.hasEntryPoints || ! enterModule (library))
    {
        info.hasEntryPoints = false;
        return info;
    }

    if (auto* factory = getFactory())
    {
        PFactoryInfo factoryInfo;
        // When getFactoryInfo fails, vendor stays empty.
        if (factory->getFactoryInfo (&factoryInfo) == kResultOk)
            info.vendor = fromAscii (factoryInfo.vendor);

        IPluginFactory2* factory2 = nullptr;
        // Without IPluginFactory2, factory2 stays null, and every class is then recorded as an
        // empty ClassInfo rather than skipped, so classes.size() still equals countClasses().
        factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2));

        for (int32 i = 0; i < factory->countClasses(); ++i)
        {
            ClassInfo classInfo;
            PClassInfo2 info2;

            // A class whose getClassInfo2 fails is also kept, as an empty ClassInfo.
            if (factory2 != nullptr && factory2->getClassInfo2 (i, &info2) == kResultOk)
            {
                classInfo = { fromAscii (info2.name), fromAscii (info2.category), fromAscii (info2.subCategories),
                              fromAscii (info2.vendor), fromAscii (info2.version), fromAscii (info2.sdkVersion) };
            }

            info.classes.push_back (classInfo);
        }

        // Both factory references are released before the module's exit call.
        if (factory2 != nullptr)
            factory2->release();

        factory->release();
    }

    // exit runs even when GetPluginFactory returned null, pairing the successful entry call.
    exit();
    return info;
}
std::map<int, double> processReadingOutputParameters (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& mainBus)
{
    using namespace Steinberg;
    std::map<int, double> reported;

    // getExtensions calls visitVST3Client only for a VST3-hosted instance, so component stays null
    // for any other format and the function returns an empty map.
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        Vst::IComponent* component = nullptr;
        void visitVST3Client (const VST3Client& client) override { component = static_cast<Vst::IComponent*> (client.getIComponentPtr()); }
    } finder;

    instance.getExtensions (finder);
    auto* component = finder.component;
    Vst::IAudioProcessor* processor = nullptr;

    if (component == nullptr || component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor)) != kResultOk)
        return reported;

    // One buffer set per bus, whether the bus is active or not; only the main buses carry audio.
    std::vector<Vst::AudioBusBuffers> inputs ((size_t) instance.getBusCount (true)), outputs ((size_t) instance.getBusCount (false));
    // The main bus is index 0 on each side and must exist. Input and output share mainBus's
    // channel pointers, so processing happens in place and mainBus holds the result afterwards.
    inputs[0].numChannels = outputs[0].numChannels = mainBus.getNumChannels();
    // The cast only drops the const on the pointer array, whose type differs from
    // channelBuffers32's.
    inputs[0].channelBuffers32 = outputs[0].channelBuffers32 = const_cast<float**> (mainBus.getArrayOfWritePointers());

    // changes lives on this frame and must outlast process; the join below ensures that it does.
    OutputParameterChanges changes;
    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = mainBus.getNumSamples();
    data.numInputs = (int32) inputs.size();
    data.numOutputs = (int32) outputs.size();
    data.inputs = inputs.data();
    data.outputs = outputs.data();
    data.outputParameterChanges = &changes;

    // From a thread of its own, as a DAW's audio thread: on the thread the
    // plug-in takes for its message thread, JUCE hands the meters to the
    // controller directly rather than through the block's output changes.
    std::thread audioThread ([&]
                             { processor->process (data); });
    // Joining before releasing the processor and reading changes makes the plug-in's writes to
    // changes complete and visible on this thread.
    audioThread.join();
    processor->release();

    // A queue's ParamID is matched by its decimal text against each hosted parameter's ID; for
    // example, queue id 7 matches a parameter whose ID is "7". A queue with no points is skipped.
    for (const auto& queue : changes.queues)
        for (auto* parameter : instance.getParameters())
            if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*> (parameter))
                if (hosted->getParameterID() == juce::String (queue->id) && ! queue->values.empty())
                    reported[parameter->getParameterIndex()] = queue->values.back();

    return reported;
}

juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;

    // A hostState that is not JUCE's binary XML, or that has no IComponent child, gives an empty
    // block.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (const auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    return component;
}

juce::MemoryBlock hostStateWithComponent (const juce::MemoryBlock& componentState)
{
    // Only the IComponent child is written, with no controller stream.
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock hostState;
    // This is the binary form getXmlFromBinary reads, so componentState (hostStateWithComponent
    // (x)) gives back x.
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    return hostState;
}
} // namespace vst3host
