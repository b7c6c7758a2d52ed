#include "plugin/Vst3StateTrailer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vst3trailer
{
namespace
{
    constexpr std::string_view name { sectionName };
    constexpr std::string_view property { bypassName };

    // The zero bytes before the section, and its size field after it.
    constexpr std::size_t int64Bytes = 8;
    constexpr std::size_t trailerBytesAroundSection = int64Bytes + int64Bytes + name.size();

    // A section exactly as ValueTree::writeToStream writes JUCE's: the type and
    // the property's name as zero-terminated strings, each count as a compressed
    // int (a byte with the count's length, then the count), and the bool as a var
    // (its length, one byte, then var's marker for true or false). Built when
    // compiling, where writing past its room would not compile.
    class JuceSection
    {
    public:
        constexpr explicit JuceSection (bool bypassWritten) : bypass (bypassWritten)
        {
            text (name);
            count (1);
            text (property);
            count (1);
            byte (bypass ? varMarkerTrue : varMarkerFalse);
            count (0); // no children
        }

        bool isIn (const unsigned char* section, std::uint64_t sectionSize) const
        {
            return sectionSize == size && std::equal (bytes.begin(), bytes.begin() + size, section);
        }

        const bool bypass;

    private:
        static constexpr unsigned char varMarkerTrue = 2, varMarkerFalse = 3;

        constexpr void text (std::string_view s)
        {
            for (auto c : s)
                byte ((unsigned char) c);

            byte (0);
        }

        constexpr void count (unsigned char n)
        {
            if (n > 0)
                byte (1);

            byte (n);
        }

        constexpr void byte (unsigned char b) { bytes[size++] = b; }

        std::array<unsigned char, 64> bytes {};
        std::size_t size = 0;
    };

    constexpr JuceSection juceSections[] { JuceSection (true), JuceSection (false) };

    std::optional<bool> bypassIn (const unsigned char* section, std::uint64_t size)
    {
        for (const auto& form : juceSections)
            if (form.isIn (section, size))
                return form.bypass;

        return {};
    }

    std::uint64_t littleEndianUInt64 (const unsigned char* bytes)
    {
        std::uint64_t value = 0;

        for (auto i = int64Bytes; i-- > 0;)
            value = (value << 8) | bytes[i];

        return value;
    }
} // namespace

StateParts split (const void* state, int size) noexcept
{
    if (state == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const unsigned char*> (state);
    const auto total = (std::size_t) size;

    if (total < trailerBytesAroundSection || std::memcmp (bytes + total - name.size(), name.data(), name.size()) != 0)
        return { total, {} };

    // A section that does not fit is no section JUCE wrote: the state is read
    // as one without a trailer, which costs the plug-in nothing, as its own
    // state carries its length.
    const auto sectionSize = littleEndianUInt64 (bytes + total - name.size() - int64Bytes);
    const auto room = total - trailerBytesAroundSection;

    if (sectionSize > room)
        return { total, {} };

    const auto pluginStateSize = room - (std::size_t) sectionSize;
    return { pluginStateSize, bypassIn (bytes + pluginStateSize + int64Bytes, sectionSize) };
}
}
