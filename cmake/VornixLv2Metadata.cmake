# Run as a script (cmake -D BUNDLE=<dir of Vornix.lv2> -P VornixLv2Metadata.cmake)
# after the framework's helper has written the bundle's Turtle files. The helper
# (JUCE 7.0.5) leaves three things that hosts show wrongly:
#  - every effect is a bare lv2:Plugin, so hosts file Vornix under no category;
#  - an empty maker e-mail is written as "foaf:mbox <>", which resolves to the
#    dsp.ttl file itself and shows up as the author's address;
#  - the processor's single, unnamed program becomes a preset with an empty
#    label that hosts list as a blank entry and that loads nothing.
# Each fix is a plain text edit that leaves the file unchanged when already applied.
if(NOT BUNDLE OR NOT IS_DIRECTORY "${BUNDLE}")
    message(FATAL_ERROR "VornixLv2Metadata: BUNDLE must name the .lv2 folder")
endif()

set(dsp "${BUNDLE}/dsp.ttl")
set(manifest "${BUNDLE}/manifest.ttl")

file(READ "${dsp}" text)
set(original "${text}")

string(REPLACE "\ta lv2:Plugin ;\n\tdoap:name" "\ta lv2:Plugin , lv2:DistortionPlugin ;\n\tdoap:name" text "${text}")
string(REPLACE "\t\tfoaf:mbox <> ;\n" "" text "${text}")

if(NOT text MATCHES "lv2:DistortionPlugin")
    message(FATAL_ERROR "VornixLv2Metadata: the plug-in's class line was not found in ${dsp}")
endif()

if(NOT text STREQUAL original)
    file(WRITE "${dsp}" "${text}")
endif()

file(READ "${manifest}" text)
set(original "${text}")

# A preset block runs from its subject line to the blank line after it.
string(REGEX REPLACE "<[^>\n]*:preset[0-9]+>\n\ta pset:Preset ;\n[^\n]*\n\trdfs:label \"\" ;\n[^\n]*\n\n?" "" text "${text}")

if(NOT text STREQUAL original)
    file(WRITE "${manifest}" "${text}")
endif()
