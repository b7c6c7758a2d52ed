# JUCE, compiled once into a static library that the plug-in, its subsystem
# libraries and the tests share.
#
# Debian's JUCE ships without its bundled zlib, libpng and libjpeg code, so the
# library links the system's instead.

find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(NORV_SYSTEM_IMAGE_LIBS REQUIRED IMPORTED_TARGET zlib libpng libjpeg)

# Settings that differ between JUCE 7 and JUCE 8 live here and nowhere else.
set(NORV_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1)

# norv_add_juce_library(name [DEFINITIONS ...])
# A static library holding the JUCE modules the plug-in uses. Whatever links it
# gets the modules' include paths and configuration, but not their sources.
function(norv_add_juce_library name)
    cmake_parse_arguments(ARG "" "" "DEFINITIONS" ${ARGN})
    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE
            juce::juce_core
            juce::juce_events
            juce::juce_data_structures
            juce::juce_graphics
            juce::juce_gui_basics
            juce::juce_gui_extra
            juce::juce_audio_basics
            juce::juce_audio_processors
        PUBLIC
            juce::juce_recommended_config_flags
            PkgConfig::NORV_SYSTEM_IMAGE_LIBS)
    target_compile_definitions(${name} PUBLIC ${NORV_JUCE_DEFINITIONS} ${ARG_DEFINITIONS})
    target_include_directories(${name} INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
endfunction()

# norv_replace_exactly_once(variable what original replacement)
# Replaces the text original in the variable, which holds the source named
# what; stops the configuration unless the text is there exactly once, as the
# source is then not the one the replacement was made for.
function(norv_replace_exactly_once variable what original replacement)
    string(FIND "${${variable}}" "${original}" first)
    string(FIND "${${variable}}" "${original}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "${what} is not the one this build changes: this text is not in it exactly once:\n${original}")
    endif()
    string(REPLACE "${original}" "${replacement}" replaced "${${variable}}")
    set(${variable} "${replaced}" PARENT_SCOPE)
endfunction()

# JUCE 7.0.5's VST3 client layer ends the state it saves with a trailer of its
# own: a private section (a value tree with the bypass of the parameter it
# adds), the section's size and its name. Reading a state back, it trusts that
# size, which sends it outside the state, and hands the section to
# ValueTree::readFromData, which trusts every count inside it. The layer is
# compiled from a copy whose setStateInformation leaves the trailer to
# plugin/Vst3StateTrailer.h instead: a size that does not fit makes only the
# trailer ignored, and the bypass is taken only from a section of exactly the
# form JUCE writes.
#
# The layer's controller skips the parameter changes it would otherwise pass
# on to the host while a state is being restored, by a flag that
# setStateInformation sets on the thread that restores the state and that the
# parameter calls read on whichever thread moves a parameter, the audio thread
# too, where the plug-in sets its meters. In JUCE's layer the flag is a plain
# bool, so that a restore during playback is a data race (undefined
# behaviour, seen by ThreadSanitizer); the copy makes it atomic.
#
# The build stops when the layer is not the one these changes are made for,
# or when the copy would not take its place.
function(norv_copy_vst3_layer_with_trailer_reader)
    get_target_property(module_path juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client "${module_path}/juce_audio_plugin_client")
    file(READ "${client}/VST3/juce_VST3_Wrapper.cpp" layer)

    set(section_parse [=[
    void setJucePrivateStateInformation (const void* data, int sizeInBytes)
    {
        if (pluginInstance->getBypassParameter() == nullptr)
        {
            if (comPluginInstance->getBypassParameter() != nullptr)
            {
                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
                setBypassed (static_cast<bool> (privateData.getProperty ("Bypass", var (false))));
            }
        }
    }
]=])
    set(section_bypass [=[
    void setJucePrivateStateInformation (bool bypassed)
    {
        if (pluginInstance->getBypassParameter() == nullptr)
        {
            if (comPluginInstance->getBypassParameter() != nullptr)
                setBypassed (bypassed);
        }
    }
]=])
    set(trailer_read [=[
        auto size = (uint64) sizeAsInt;

        // Check if this data was written with a newer JUCE version
        // and if it has the JUCE private data magic code at the end
        auto jucePrivDataIdentifierSize = std::strlen (kJucePrivateDataIdentifier);

        if ((size_t) size >= jucePrivDataIdentifierSize + sizeof (int64))
        {
            auto buffer = static_cast<const char*> (data);

            String magic (CharPointer_UTF8 (buffer + size - jucePrivDataIdentifierSize),
                          CharPointer_UTF8 (buffer + size));

            if (magic == kJucePrivateDataIdentifier)
            {
                // found a JUCE private data section
                uint64 privateDataSize;

                std::memcpy (&privateDataSize,
                             buffer + ((size_t) size - jucePrivDataIdentifierSize - sizeof (uint64)),
                             sizeof (uint64));

                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);
            }
        }

        if (size > 0)
            pluginInstance->setStateInformation (data, static_cast<int> (size));
]=])
    set(trailer_split [=[
        const auto parts = vst3trailer::split (data, sizeAsInt);

        if (parts.bypass.has_value())
            setJucePrivateStateInformation (*parts.bypass);

        if (parts.pluginStateSize > 0)
            pluginInstance->setStateInformation (data, static_cast<int> (parts.pluginStateSize));
]=])

    # A ScopedValueSetter cannot hold an atomic: the flag is exchanged, and
    # what it was is put back when the restore ends, however it ends.
    set(flag_plain [=[
    bool inSetState = false;
]=])
    set(flag_atomic [=[
    std::atomic<bool> inSetState { false };
]=])
    set(flag_set_plain [=[
        bool unusedState = false;
        auto& flagToSet = juceVST3EditController != nullptr ? juceVST3EditController->inSetState : unusedState;
        const ScopedValueSetter<bool> scope (flagToSet, true);
]=])
    set(flag_set_atomic [=[
        std::atomic<bool> unusedState { false };
        auto& flagToSet = juceVST3EditController != nullptr ? juceVST3EditController->inSetState : unusedState;
        const ScopeGuard restoreFlag { [&flagToSet, before = flagToSet.exchange (true)] { flagToSet = before; } };
]=])

    set(layer_name "JUCE's VST3 client layer in ${client}")
    norv_replace_exactly_once(layer "${layer_name}" "${section_parse}" "${section_bypass}")
    norv_replace_exactly_once(layer "${layer_name}" "${trailer_read}" "${trailer_split}")
    norv_replace_exactly_once(layer "${layer_name}" "${flag_plain}" "${flag_atomic}")
    norv_replace_exactly_once(layer "${layer_name}" "${flag_set_plain}" "${flag_set_atomic}")
    # The module's target, which compiles the copy, links the reader
    # (plugin/CMakeLists.txt).
    set(layer "#include \"plugin/Vst3StateTrailer.h\"\n${layer}")

    # Written only when it changes, so that the layer is not compiled again
    # at every configuration.
    set(copy "${CMAKE_BINARY_DIR}/juce_vst3_client/juce_VST3_Wrapper.cpp")
    set(written "")
    if(EXISTS "${copy}")
        file(READ "${copy}" written)
    endif()
    if(NOT written STREQUAL layer)
        file(WRITE "${copy}" "${layer}")
    endif()
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${client}/VST3/juce_VST3_Wrapper.cpp")

    # The copy's own includes ("../utility/...") are found from the layer's
    # folder. A module whose sources still held the layer, or held the copy
    # twice, would not be the one the build checks.
    get_target_property(sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list(TRANSFORM sources REPLACE ".*/juce_audio_plugin_client_VST3\\.cpp$" "${copy}")
    set(others ${sources})
    list(REMOVE_ITEM others "${copy}")
    list(LENGTH sources all)
    list(LENGTH others rest)
    math(EXPR copies "${all} - ${rest}")
    if(NOT copies EQUAL 1)
        message(FATAL_ERROR "The sources of JUCE's VST3 client layer do not hold juce_audio_plugin_client_VST3.cpp exactly once, "
                            "so the checked copy of the layer would not be compiled in its place: ${sources}")
    endif()
    set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${sources}")
    target_include_directories(juce_audio_plugin_client_VST3 INTERFACE "${client}/VST3")
endfunction()

norv_copy_vst3_layer_with_trailer_reader()
