# Third-party libraries, all from Debian packages (tools/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)
pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET kissfft-float)

find_path(LAME_INCLUDE_DIR lame/lame.h REQUIRED)
find_library(LAME_LIBRARY mp3lame REQUIRED)
add_library(Lame::mp3lame UNKNOWN IMPORTED)
set_target_properties(Lame::mp3lame PROPERTIES
  IMPORTED_LOCATION ${LAME_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${LAME_INCLUDE_DIR})

find_package(Boost REQUIRED)
find_package(pugixml REQUIRED)
# The dialog window library is built only where GTK 3 is installed; without it
# dialogs answer as closed.
pkg_check_modules(GTK3 QUIET IMPORTED_TARGET gtk+-3.0)

if(NOT PYLO_FUZZ)
  find_package(GTest REQUIRED)
  find_package(benchmark QUIET)
endif()

# Highway: portable SIMD with run-time dispatch. One shared target, so every
# library that carries vector kernels links the same way.
pkg_check_modules(HWY REQUIRED IMPORTED_TARGET libhwy)
add_library(pylo_hwy INTERFACE)
target_link_libraries(pylo_hwy INTERFACE PkgConfig::HWY)
add_library(pylo::hwy ALIAS pylo_hwy)
