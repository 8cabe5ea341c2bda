# tavrik_library(<name> <folder> [EXCLUDE files...])
# One static library per source folder; sources are collected from the folder
# itself (not its sub-folders, which are libraries of their own).
function(tavrik_library name folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
    ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${folder}/${ex})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(tavrik_${name} STATIC ${sources})
  target_include_directories(tavrik_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(tavrik_${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_link_libraries(tavrik_${name} PUBLIC tavrik_deps)
endfunction()
