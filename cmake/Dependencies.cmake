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

# Highway: portable SIMD. One shared target, so every library that carries
# vector kernels builds the same way. Kernels are built for AVX2 (with FMA),
# SSE4 and the baseline, and the decoder core picks one at run time itself:
# release code needs only the headers. Loading the library costs a timer
# calibration in every process, so it is linked only where Highway's debug
# checks call into it.
# PYLO_VECTOR_BASELINE_ONLY builds the kernels for the scalar target alone.
option(PYLO_VECTOR_BASELINE_ONLY "Build the vector kernels for the scalar target only" OFF)
pkg_check_modules(HWY REQUIRED libhwy)
add_library(pylo_hwy INTERFACE)
target_include_directories(pylo_hwy INTERFACE ${HWY_INCLUDE_DIRS})
target_compile_options(pylo_hwy INTERFACE ${HWY_CFLAGS_OTHER})
if(PYLO_VECTOR_BASELINE_ONLY)
  target_compile_definitions(pylo_hwy INTERFACE HWY_COMPILE_ONLY_SCALAR)
else()
  target_compile_definitions(pylo_hwy INTERFACE "HWY_DISABLED_TARGETS=(HWY_AVX3|HWY_AVX3_DL|HWY_SSSE3)")
endif()
set(CMAKE_LINK_LIBRARY_USING_PYLO_AS_NEEDED
    "LINKER:--push-state,--as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_PYLO_AS_NEEDED_SUPPORTED TRUE)
target_link_directories(pylo_hwy INTERFACE ${HWY_LIBRARY_DIRS})
target_link_libraries(pylo_hwy INTERFACE "$<LINK_LIBRARY:PYLO_AS_NEEDED,hwy>")
add_library(pylo::hwy ALIAS pylo_hwy)
