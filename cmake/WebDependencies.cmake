# The browser build's libraries: built once by scripts/build-web-deps.sh into FARM_WEB_DEPS
# (the toolchain only searches below it). HTTP goes through the browser, so no HTTP library.
set(FARM_WEB_DEPS "$ENV{HOME}/.cache/farm-web-deps/prefix" CACHE PATH
    "Where scripts/build-web-deps.sh installed the web libraries")
list(PREPEND CMAKE_FIND_ROOT_PATH ${FARM_WEB_DEPS})
list(PREPEND CMAKE_PREFIX_PATH ${FARM_WEB_DEPS})
set(THREADS_PREFER_PTHREAD_FLAG OFF)
add_library(Threads::Threads INTERFACE IMPORTED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
# The toolchain has an SDL2 config of its own that asks for its download port: not that one.
find_package(SDL2 REQUIRED CONFIG PATHS ${FARM_WEB_DEPS}/lib/cmake/SDL2 NO_DEFAULT_PATH)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(pugixml REQUIRED CONFIG)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${FARM_WEB_DEPS}/include)
set(FARM_HTTP_LIBS "")
# The libraries are static: give them the names the native build links.
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
# What the static libraries themselves were built against.
target_link_libraries(SDL2_image::SDL2_image INTERFACE PNG::PNG ZLIB::ZLIB)
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE Freetype::Freetype PNG::PNG ZLIB::ZLIB)
