#pragma once

/*  Our stand-in for the AAX host interface.

    The AAX module is built here against this small C interface instead of the
    AAX SDK, which this platform does not have. It carries what an AAX host
    needs from the module: the effect descriptions, the instance calls (prepare,
    parameters, audio, state) and the module's life cycle. Everything crossing
    the boundary is a plain struct, a C string, a number or a function pointer,
    so a host can load the module with dlopen and call it from C or C++.

    A host calls the module's entry points in this order:

        ACFGetSDKVersion      check the interface version the module was built with
        ACFStartup            the module starts its runtime (JUCE); a second call does nothing
        ACFRegisterPlugin     the module describes its effects through NaxRegistry.addEffect
        ACFRegisterComponent  the module names the classes it creates through NaxRegistry.addComponent
        ACFGetClassFactory    the instance calls for one class
        ... instances are created, run and destroyed ...
        ACFCanUnloadNow       NAX_OK once no instance is alive
        ACFShutdown           the module stops its runtime; refused while an instance lives
        (dlclose)

    Every call returns a NaxResult. The module never throws across the boundary:
    null pointers, counts that do not match, unknown IDs and calls out of order
    are refused with an error and change nothing.

    Threads: the entry points, create, destroy, prepare and the registration
    calls run on the host's main thread. process runs on the audio thread and
    never concurrently with prepare or destroy of the same instance.
    setParameter, getParameter, getState and setState may come from any thread.

    Parameter values crossing the interface are normalised, 0..1; the minimum
    and maximum of a NaxParameterInfo are the plain values at either end, for
    display. Meter values are normalised too, 0..1.
*/

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

/* Incremented whenever a struct or a call below changes. */
#define NAX_INTERFACE_VERSION ((uint64_t) 1)

#define NAX_FOURCC(a, b, c, d) \
    (((uint32_t) (uint8_t) (a) << 24) | ((uint32_t) (uint8_t) (b) << 16) | ((uint32_t) (uint8_t) (c) << 8) | (uint32_t) (uint8_t) (d))

    typedef int32_t NaxResult;

    enum
    {
        NAX_OK = 0,
        NAX_ERROR_NULL_POINTER = -1,
        NAX_ERROR_INVALID_ARGUMENT = -2, /* a count, size, rate or value out of range */
        NAX_ERROR_UNKNOWN_ID = -3,       /* no such parameter or class */
        NAX_ERROR_NOT_STARTED = -4,      /* ACFStartup has not run */
        NAX_ERROR_NOT_PREPARED = -5,     /* process before prepare */
        NAX_ERROR_BUSY = -6,             /* instances are still alive */
        NAX_ERROR_INTERNAL = -7          /* the module failed inside; nothing was changed */
    };

    /* Effect categories, combinable. */
    enum
    {
        NAX_CATEGORY_EQ = 1 << 0,
        NAX_CATEGORY_DYNAMICS = 1 << 1,
        NAX_CATEGORY_REVERB = 1 << 2,
        NAX_CATEGORY_DELAY = 1 << 3,
        NAX_CATEGORY_MODULATION = 1 << 4,
        NAX_CATEGORY_HARMONIC = 1 << 5,
        NAX_CATEGORY_OTHER = 1 << 6
    };

    /* A stem format is its channel count. */
    enum
    {
        NAX_STEM_MONO = 1,
        NAX_STEM_STEREO = 2
    };

    enum
    {
        NAX_METER_INPUT = 0,
        NAX_METER_OUTPUT = 1,
        NAX_METER_COMPRESSOR_GAIN_REDUCTION = 2,
        NAX_METER_GATE_GAIN_REDUCTION = 3,
        NAX_METER_OTHER = 4
    };

    typedef struct NaxStemPair
    {
        int32_t input;  /* NAX_STEM_* */
        int32_t output; /* NAX_STEM_* */
    } NaxStemPair;

    typedef struct NaxParameterInfo
    {
        const char* id; /* stable across versions; the key of setParameter */
        const char* name;
        double minimum; /* plain value at normalised 0 */
        double maximum; /* plain value at normalised 1 */
        double defaultNormalised;
        int32_t steps; /* 0: continuous; otherwise the number of distinct values */
    } NaxParameterInfo;

    typedef struct NaxMeterInfo
    {
        const char* id;
        const char* name;
        int32_t kind; /* NAX_METER_* */
    } NaxMeterInfo;

    /* Everything the host lists about one effect. All pointers are valid during
   NaxRegistry.addEffect only: the host copies what it keeps. */
    typedef struct NaxEffectDescription
    {
        const char* manufacturer;
        const char* name;
        const char* effectId; /* reverse-domain; also the class ID for ACFGetClassFactory */
        int32_t versionMajor, versionMinor, versionPatch;
        uint32_t category;       /* NAX_CATEGORY_* */
        uint32_t manufacturerId; /* NAX_FOURCC */
        uint32_t productId;      /* NAX_FOURCC */
        const NaxStemPair* stems;
        int32_t numStems;
        const NaxParameterInfo* parameters;
        int32_t numParameters;
        const NaxMeterInfo* meters; /* in the order process writes their values */
        int32_t numMeters;
    } NaxEffectDescription;

    /* The host's side of registration. `host` is handed back on every call. */
    typedef struct NaxRegistry
    {
        void* host;
        NaxResult (*addEffect) (void* host, const NaxEffectDescription* effect);
        NaxResult (*addComponent) (void* host, const char* classId);
    } NaxRegistry;

    /* One block of audio. outputs[c] may equal inputs[c] (in place); no other overlap. */
    typedef struct NaxAudioBlock
    {
        const float* const* inputs;
        int32_t numInputs;
        float* const* outputs;
        int32_t numOutputs;
        int32_t numFrames; /* 0 .. the prepared maximum */
        float* meters;     /* optional: receives up to numMeters meter values after the block */
        int32_t numMeters;
    } NaxAudioBlock;

    /* Receives the bytes of a saved state; called once per getState. */
    typedef void (*NaxStateWriter) (void* host, const void* data, size_t size);

    typedef struct NaxInstance NaxInstance; /* owned by the module */

    /* The calls of one class of instances. Instances start unprepared, with the
   parameter values the effect starts from; a host prepares an instance before
   process and may prepare it again (after a rate, block size or stem change).
   A refused prepare leaves the last preparation in force. */
    typedef struct NaxEffectFactory
    {
        NaxResult (*create) (NaxInstance** instance);
        NaxResult (*destroy) (NaxInstance* instance);
        NaxResult (*prepare) (NaxInstance* instance, double sampleRate, int32_t maxFrames, NaxStemPair stems);
        NaxResult (*process) (NaxInstance* instance, const NaxAudioBlock* block);
        NaxResult (*setParameter) (NaxInstance* instance, const char* parameterId, double normalised);
        NaxResult (*getParameter) (NaxInstance* instance, const char* parameterId, double* normalised);
        NaxResult (*getLatency) (NaxInstance* instance, int32_t* samples);
        NaxResult (*getState) (NaxInstance* instance, NaxStateWriter writer, void* host);
        /* A blob the effect cannot read leaves its state as it was. */
        NaxResult (*setState) (NaxInstance* instance, const void* data, size_t size);
    } NaxEffectFactory;

/* The module's entry points. */
#if defined(_WIN32)
    #define NAX_ENTRY __declspec(dllexport)
#else
    #define NAX_ENTRY __attribute__ ((visibility ("default")))
#endif

    NAX_ENTRY NaxResult ACFGetSDKVersion (uint64_t* version);
    NAX_ENTRY NaxResult ACFStartup (void);
    NAX_ENTRY NaxResult ACFRegisterPlugin (const NaxRegistry* registry);
    NAX_ENTRY NaxResult ACFRegisterComponent (const NaxRegistry* registry);
    NAX_ENTRY NaxResult ACFGetClassFactory (const char* classId, const NaxEffectFactory** factory);
    NAX_ENTRY NaxResult ACFCanUnloadNow (void);
    NAX_ENTRY NaxResult ACFShutdown (void);

#ifdef __cplusplus
}
#endif
