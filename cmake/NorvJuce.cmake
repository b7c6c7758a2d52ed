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

# JUCE 7.0.5's VST3 client layer finds a private section of its own at the end
# of a session's state by a size written there, which it never checks: a size
# larger than the state sends it, and the processor after it, to read outside
# the state, and the host crashes. It also parses that section as a value
# tree, descending once per nested tree, whatever its size. The layer is
# compiled from a copy that checks both: a section that does not fit in the
# state makes the state one the plug-in cannot read, ignored as a whole, and
# one larger than any JUCE writes (some 30 bytes) is not parsed. The build
# stops when the layer is not the one these changes are made for.
function(norv_check_vst3_private_state_section)
    get_target_property(module_path juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client "${module_path}/juce_audio_plugin_client")
    file(READ "${client}/VST3/juce_VST3_Wrapper.cpp" layer)

    set(unchecked_size "size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);")
    set(checked_size "if (size < jucePrivDataIdentifierSize + 2 * sizeof (uint64) || privateDataSize > size - jucePrivDataIdentifierSize - 2 * sizeof (uint64)) return; ${unchecked_size}")
    set(unbounded_parse "if (privateDataSize > 0)")
    set(bounded_parse "if (privateDataSize > 0 && privateDataSize <= 256)")

    foreach(line IN ITEMS "${unchecked_size}" "${unbounded_parse}")
        string(FIND "${layer}" "${line}" first)
        string(FIND "${layer}" "${line}" last REVERSE)
        if(first EQUAL -1 OR NOT first EQUAL last)
            message(FATAL_ERROR "JUCE's VST3 client layer in ${client} is not the one whose state reading this build checks: "
                                "\"${line}\" is not in it exactly once")
        endif()
    endforeach()

    string(REPLACE "${unchecked_size}" "${checked_size}" layer "${layer}")
    string(REPLACE "${unbounded_parse}" "${bounded_parse}" layer "${layer}")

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

    # The copy's own includes ("../utility/...") are found from the layer's folder.
    get_target_property(sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list(TRANSFORM sources REPLACE ".*/juce_audio_plugin_client_VST3\\.cpp$" "${copy}")
    set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${sources}")
    target_include_directories(juce_audio_plugin_client_VST3 INTERFACE "${client}/VST3")
endfunction()

norv_check_vst3_private_state_section()
