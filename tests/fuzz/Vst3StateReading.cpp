#include "plugin/Vst3StateTrailer.h"
#include "processor/TolmStripProcessor.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/plugin/vst3/TrailedStates.h"
#include "tests/support/MessageLoop.h"

#include <cstring>
#include <limits>

namespace
{
// Reads arbitrary bytes as JUCE's VST3 layer reads a state from the host: the
// trailer split off by its known bytes, then the plug-in's part restored. The
// plug-in's part lies within the state, and a bypass comes only from a
// section that JUCE's own writer writes, followed by its size and name at the
// end of the state (the eight bytes before the section, which JUCE writes as
// zeros, are read by no one).
class Vst3StateReading : public FuzzCheck
{
public:
    bool survives (const void* data, size_t size) override
    {
        runPostedCalls();

        const auto sizeAsInt = (int) std::min<size_t> (size, std::numeric_limits<int>::max());
        const auto parts = vst3trailer::split (data, sizeAsInt);

        if (parts.pluginStateSize > (size_t) sizeAsInt)
            return false;

        if (parts.bypass.has_value() && ! endsWithJuceSection (static_cast<const char*> (data), (size_t) sizeAsInt, parts))
            return false;

        if (parts.pluginStateSize > 0)
            processor.setStateInformation (data, (int) parts.pluginStateSize);

        return true;
    }

private:
    static bool endsWithJuceSection (const char* state, size_t size, const vst3trailer::StateParts& parts)
    {
        constexpr size_t unreadBytes = 8;
        const auto trailer = trailedstates::trailed ({}, trailedstates::juceSection (*parts.bypass));
        return size - parts.pluginStateSize == trailer.getSize()
               && std::memcmp (state + parts.pluginStateSize + unreadBytes, static_cast<const char*> (trailer.getData()) + unreadBytes, trailer.getSize() - unreadBytes) == 0;
    }

    TolmStripProcessor processor;
};
}

std::unique_ptr<FuzzCheck> makeFuzzCheck()
{
    return std::make_unique<Vst3StateReading>();
}
