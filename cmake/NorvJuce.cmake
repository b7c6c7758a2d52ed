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
