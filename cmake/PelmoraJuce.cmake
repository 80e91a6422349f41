# The JUCE modules are compiled exactly once, into pelmora_juce, and every
# target of the project (plug-in, tests, tools, benchmarks) links that library.
# The module targets are linked privately so their sources are not compiled
# again by the consumers; the include paths, definitions and system libraries
# they need are re-exported below.

add_library(pelmora_juce STATIC)

target_link_libraries(pelmora_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_audio_basics
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags)

target_compile_definitions(pelmora_juce
    PUBLIC
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_VST=0
        JUCE_PLUGINHOST_LADSPA=0
        JUCE_PLUGINHOST_LV2=0
        JUCE_PLUGINHOST_AU=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    INTERFACE
        # the module-availability flags and module include paths, as the
        # modules' own targets would have given them to a direct consumer
        $<TARGET_PROPERTY:pelmora_juce,COMPILE_DEFINITIONS>)

# Debian's JUCE takes PNG and JPEG from the system.
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(pelmora_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
elseif(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/PelmoraWindows.cmake)
endif()

target_include_directories(pelmora_juce INTERFACE
    $<TARGET_PROPERTY:pelmora_juce,INCLUDE_DIRECTORIES>)

set_target_properties(pelmora_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

# Warnings for the project's own code (not for JUCE itself).
add_library(pelmora_warnings INTERFACE)
if(MSVC)
    target_compile_options(pelmora_warnings INTERFACE /W4)
else()
    target_compile_options(pelmora_warnings INTERFACE -Wall -Wextra -Wshadow -Wno-unused-parameter)
endif()
