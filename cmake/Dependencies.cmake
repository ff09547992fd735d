# Every library comes from Debian's packages (scripts/install-deps.sh); the browser build's from
# Debian's source packages built for the web (scripts/build-web-deps.sh).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED) # Debian's version file is unfilled: never ask for a version
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(box2d REQUIRED)
find_package(pugixml REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PostgreSQL REQUIRED)
find_package(OpenSSL REQUIRED)
# cpp-httplib is precompiled with OpenSSL, zlib and brotli: its pkg-config definitions
# must be used, or our view of its classes differs from the library's.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
set(FARM_HTTP_LIBS PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto)
if(FARM_TESTS)
  find_package(GTest REQUIRED)
endif()
if(FARM_BENCH)
  find_package(benchmark REQUIRED)
endif()
