# Third-party libraries, all from Debian packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost REQUIRED COMPONENTS filesystem regex date_time system)
find_package(CURL REQUIRED)
find_package(SDL REQUIRED)
find_package(SDL_image REQUIRED)
find_package(SDL_mixer REQUIRED)
find_package(SDL_ttf REQUIRED)
find_package(SDL_net REQUIRED)
# The screen asks the X server for detectable key auto-repeat on SDL's own
# connection.
find_package(X11 REQUIRED)
pkg_check_modules(LIBUSB REQUIRED IMPORTED_TARGET libusb-1.0)

find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
find_path(PORTMIDI_INCLUDE_DIR portmidi.h REQUIRED)
find_library(PORTMIDI_LIBRARY portmidi REQUIRED)
find_library(PORTTIME_LIBRARY porttime)
find_path(GD_INCLUDE_DIR gd.h REQUIRED)
find_library(GD_LIBRARY gd REQUIRED)

find_package(benchmark QUIET)

add_library(tavrik_deps INTERFACE)
# TinyXML is always used with its standard-library interface.
target_compile_definitions(tavrik_deps INTERFACE TIXML_USE_STL)
target_include_directories(tavrik_deps SYSTEM INTERFACE
  ${SDL_INCLUDE_DIR} ${SDL_IMAGE_INCLUDE_DIRS} ${SDL_MIXER_INCLUDE_DIRS}
  ${SDL_TTF_INCLUDE_DIRS} ${SDL_NET_INCLUDE_DIRS}
  ${TINYXML_INCLUDE_DIR} ${PORTMIDI_INCLUDE_DIR} ${GD_INCLUDE_DIR})
set(_porttime "")
if(PORTTIME_LIBRARY)
  set(_porttime ${PORTTIME_LIBRARY})
endif()
target_link_libraries(tavrik_deps INTERFACE
  Boost::filesystem Boost::regex Boost::date_time Boost::system
  CURL::libcurl
  ${SDL_NET_LIBRARIES} ${SDL_TTF_LIBRARIES} ${SDL_MIXER_LIBRARIES} ${SDL_IMAGE_LIBRARIES} ${SDL_LIBRARY}
  X11::X11
  ${TINYXML_LIBRARY} ${PORTMIDI_LIBRARY} ${_porttime} ${GD_LIBRARY}
  PkgConfig::LIBUSB Threads::Threads)
