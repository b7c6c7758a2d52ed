# The AAX module, built against our stand-in of the AAX host interface
# (AaxHostInterface.h), as a bundle folder laid out like the VST3 bundle:
#   Norv Audio Sarnel Channel.aaxplugin/Contents/<arch>-linux/Norv Audio Sarnel Channel.so
# and on Windows as AAX bundles are:
#   Norv Audio Sarnel Channel.aaxplugin/Contents/x64/Norv Audio Sarnel Channel.aaxplugin
# With the AAX SDK, JUCE's AAX client layer takes the stand-in's place.
set(aax_bundle "${CMAKE_CURRENT_BINARY_DIR}/SarnelChannel_artefacts/$<CONFIG>/AAX/${norv_product_name}.aaxplugin")

add_library(SarnelChannel_AAX MODULE AaxModule.cpp AaxEffect.cpp)
target_link_libraries(SarnelChannel_AAX PRIVATE norv_plugin_window norv_warnings)
target_compile_definitions(SarnelChannel_AAX PRIVATE
    NORV_PRODUCT_NAME="${norv_product_name}"
    NORV_COMPANY_NAME="${norv_company_name}"
    NORV_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    NORV_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    NORV_VERSION_PATCH=${PROJECT_VERSION_PATCH})
set_target_properties(SarnelChannel_AAX PROPERTIES
    PREFIX ""
    OUTPUT_NAME "${norv_product_name}"
    # The bundle's path, for tests that load it as a host would.
    NORV_BUNDLE_DIR "${aax_bundle}")

if(WIN32)
    # The entry points are the DLL's only exports, marked so in AaxHostInterface.h.
    set_target_properties(SarnelChannel_AAX PROPERTIES
        SUFFIX ".aaxplugin"
        LIBRARY_OUTPUT_DIRECTORY "${aax_bundle}/Contents/x64")
else()
    target_link_options(SarnelChannel_AAX PRIVATE
        "LINKER:--version-script=${CMAKE_CURRENT_LIST_DIR}/AaxExports.map"
        "LINKER:--no-undefined")
    set_target_properties(SarnelChannel_AAX PROPERTIES
        SUFFIX ".so"
        LIBRARY_OUTPUT_DIRECTORY "${aax_bundle}/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux"
        LINK_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/AaxExports.map")
endif()
