# The program's pictures, gobo images and sounds are drawn by our own
# generator (tools/resgen); its fonts come unchanged from Debian packages,
# with their licences. The generator runs before the data copy and writes
# glyphs/, skin/, audio/, fonts/ and licenses/ beside the executable.

# tavrik_find_package_file(<variable> <file> <package> <folder>)
function(tavrik_find_package_file variable file package folder)
  find_file(${variable} ${file} PATHS ${folder} NO_DEFAULT_PATH)
  if(NOT ${variable})
    message(FATAL_ERROR "${file} not found in ${folder}: install the Debian package ${package}")
  endif()
endfunction()
tavrik_find_package_file(TAVRIK_FONT_LIBERATION_SANS LiberationSans-Regular.ttf fonts-liberation2
  /usr/share/fonts/truetype/liberation2)
tavrik_find_package_file(TAVRIK_LICENCE_LIBERATION copyright fonts-liberation2 /usr/share/doc/fonts-liberation2)
tavrik_find_package_file(TAVRIK_FONT_DEJAVU_BOLD DejaVuSans-Bold.ttf fonts-dejavu-core
  /usr/share/fonts/truetype/dejavu)
tavrik_find_package_file(TAVRIK_FONT_DEJAVU_MONO_BOLD DejaVuSansMono-Bold.ttf fonts-dejavu-core
  /usr/share/fonts/truetype/dejavu)
tavrik_find_package_file(TAVRIK_LICENCE_DEJAVU copyright fonts-dejavu-core /usr/share/doc/fonts-dejavu-core)

# The generator's table and drawings, also read by the resource tests.
file(GLOB _resgen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/resgen/*.cpp)
list(REMOVE_ITEM _resgen_sources ${CMAKE_SOURCE_DIR}/tools/resgen/main.cpp)
add_library(tavrik_resgen STATIC ${_resgen_sources})
target_include_directories(tavrik_resgen PUBLIC ${CMAKE_SOURCE_DIR})
# The vocabularies the glyph pages are named after are linked in.
target_link_libraries(tavrik_resgen PUBLIC tavrik_engine_personality)
# Drawn at every build, also in the sanitizer build: optimised.
target_compile_options(tavrik_resgen PRIVATE -O2 -Wall -Wextra -Wno-unused-parameter)
add_executable(resgen tools/resgen/main.cpp)
target_link_libraries(resgen PRIVATE tavrik_resgen)
target_compile_options(resgen PRIVATE -O2)

file(GLOB _shipped_languages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/languages/*.xml)
set(TAVRIK_RESOURCES_STAMP ${CMAKE_BINARY_DIR}/resources.stamp)
add_custom_command(OUTPUT ${TAVRIK_RESOURCES_STAMP}
  COMMAND resgen --out ${CMAKE_BINARY_DIR} --draw-font ${TAVRIK_FONT_DEJAVU_BOLD}
    --languages ${CMAKE_SOURCE_DIR}/data/languages
    --copy fonts-liberation2/LiberationSans-Regular.ttf=${TAVRIK_FONT_LIBERATION_SANS}
    --copy fonts-liberation2/copyright=${TAVRIK_LICENCE_LIBERATION}
    --copy fonts-dejavu-core/DejaVuSans-Bold.ttf=${TAVRIK_FONT_DEJAVU_BOLD}
    --copy fonts-dejavu-core/DejaVuSansMono-Bold.ttf=${TAVRIK_FONT_DEJAVU_MONO_BOLD}
    --copy fonts-dejavu-core/copyright=${TAVRIK_LICENCE_DEJAVU}
  COMMAND ${CMAKE_COMMAND} -E touch ${TAVRIK_RESOURCES_STAMP}
  DEPENDS resgen ${_shipped_languages} ${TAVRIK_FONT_LIBERATION_SANS} ${TAVRIK_FONT_DEJAVU_BOLD}
    ${TAVRIK_FONT_DEJAVU_MONO_BOLD}
  COMMENT "Drawing the program's pictures, gobos and sounds")
add_custom_target(tavrik_resources DEPENDS ${TAVRIK_RESOURCES_STAMP})
