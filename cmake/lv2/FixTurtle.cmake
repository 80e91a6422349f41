# Run after JUCE 7.0.5 has written the LV2 bundle's Turtle files (cmake -P, with
# BUNDLE and URI set): puts right what Debian's LV2 validators (lv2_validate)
# report in them, without changing what a host reads of the plug-in.
#
# - A parameter (lv2:Parameter) is no port: lv2:portProperty, whose domain is
#   lv2:Port, is dropped from the parameters (their scale points stay).
# - The plug-in carries doap:maintainer and doap:release, properties of a
#   doap:Project: it says it is one. An empty e-mail address (foaf:mbox <>) would
#   read as the file's own address; it goes.
# - The preset's state names a "Program" property that no file defines: it is
#   defined next to the preset.
# - The UI lists a feature (ui:noUserResize) as extension data and extension data
#   (opts:interface) as a feature: each goes where it belongs.

foreach(required BUNDLE URI)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "FixTurtle.cmake needs ${required}")
    endif()
endforeach()

function(replace_once file_var from to what)
    string(FIND "${${file_var}}" "${from}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "LV2 Turtle: ${what} not found; JUCE's output has changed")
    endif()
    string(REPLACE "${from}" "${to}" replaced "${${file_var}}")
    set(${file_var} "${replaced}" PARENT_SCOPE)
endfunction()

# dsp.ttl
file(READ "${BUNDLE}/dsp.ttl" dsp)
string(FIND "${dsp}" "\n\tlv2:portProperty " at)
if(at EQUAL -1)
    message(FATAL_ERROR "LV2 Turtle: no port properties on parameters found; JUCE's output has changed")
endif()
string(REGEX REPLACE "\n\tlv2:portProperty [^\n]*;" "" dsp "${dsp}")
replace_once(dsp "\ta lv2:InstrumentPlugin ;" "\ta lv2:InstrumentPlugin , doap:Project ;" "the plug-in's class")
replace_once(dsp "\t\tfoaf:mbox <> ;\n" "" "the empty e-mail address")
file(WRITE "${BUNDLE}/dsp.ttl" "${dsp}")

# manifest.ttl
file(READ "${BUNDLE}/manifest.ttl" manifest)
replace_once(manifest "@prefix rdfs:" "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n@prefix rdfs:" "the rdfs prefix")
string(APPEND manifest
    "\n<${URI}:Program>\n"
    "\ta rdf:Property ;\n"
    "\trdfs:label \"Program\" ;\n"
    "\trdfs:comment \"The plug-in's program, the one it has.\" ;\n"
    "\trdfs:range xsd:int .\n")
file(WRITE "${BUNDLE}/manifest.ttl" "${manifest}")

# ui.ttl
file(READ "${BUNDLE}/ui.ttl" ui)
replace_once(ui "\tlv2:extensionData\n\t\tui:idleInterface ,\n\t\topts:interface ,\n\t\tui:noUserResize ,\n\t\tui:resize ;"
                "\tlv2:extensionData\n\t\tui:idleInterface ,\n\t\topts:interface ,\n\t\tui:resize ;" "the UI's extension data")
replace_once(ui "\tlv2:optionalFeature\n\t\tui:noUserResize ,\n\t\topts:interface ,\n\t\topts:options ;"
                "\tlv2:optionalFeature\n\t\tui:noUserResize ,\n\t\topts:options ;" "the UI's optional features")
file(WRITE "${BUNDLE}/ui.ttl" "${ui}")
