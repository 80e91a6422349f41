# JUCE 7.0.5 from Debian, each module compiled exactly once, in two static
# libraries: pelmora_juce_audio (the audio modules, for the headless code) and
# pelmora_juce (the rest, on top of it, for the plug-in, its editor and hosting).
# Every target of the project links the one its code needs.

add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/juce/audio ${CMAKE_BINARY_DIR}/juce-audio)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/juce/gui ${CMAKE_BINARY_DIR}/juce-gui)

# Warnings for the project's own code (not for JUCE itself).
add_library(pelmora_warnings INTERFACE)
if(MSVC)
    target_compile_options(pelmora_warnings INTERFACE /W4)
else()
    target_compile_options(pelmora_warnings INTERFACE -Wall -Wextra -Wshadow -Wno-unused-parameter)
endif()
