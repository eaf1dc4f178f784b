# Helpers every folder uses to declare its tests, benchmarks and fuzz targets.
include(CTest)

# The conformance streams (pairs NAME.bit / NAME.pcm) are not part of the
# repository. The tests look for them in the folder that PYLO_CONFORMANCE_DIR
# names in their environment, else beside the repository.
if(DEFINED ENV{PYLO_CONFORMANCE_DIR})
  set(pylo_conformance_dir "$ENV{PYLO_CONFORMANCE_DIR}")
else()
  set(pylo_conformance_dir "${PROJECT_SOURCE_DIR}/../shared/conformance")
endif()
if(NOT PYLO_FUZZ AND NOT IS_DIRECTORY "${pylo_conformance_dir}")
  message(WARNING "No conformance streams at ${pylo_conformance_dir}: the tests that decode "
                  "them will fail. Set PYLO_CONFORMANCE_DIR to their folder.")
endif()

# pylo_add_test(NAME SOURCES ... LIBS ... [LABELS ...])
# A GoogleTest executable registered with CTest. Tests find the repository and
# the build tree through PYLO_SOURCE_DIR / PYLO_BINARY_DIR in their environment.
function(pylo_add_test name)
  if(PYLO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  # Each test program gets scratch space of its own inside its build tree, so
  # two builds (or two programs) never share temporary file names.
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/scratch-${name})
  file(MAKE_DIRECTORY ${scratch})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "PYLO_SOURCE_DIR=${PROJECT_SOURCE_DIR};PYLO_BINARY_DIR=${PROJECT_BINARY_DIR};TMPDIR=${scratch};TEST_TMPDIR=${scratch}"
    TIMEOUT 900)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# pylo_add_fuzzer(NAME SOURCES ... LIBS ...): built only with PYLO_FUZZ, into
# ${PROJECT_BINARY_DIR}/fuzz, and run by tools/run-fuzzers.sh.
if(NOT TARGET pylo_fuzzers)
  add_custom_target(pylo_fuzzers)
endif()
function(pylo_add_fuzzer name)
  if(NOT PYLO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  add_dependencies(pylo_fuzzers ${name})
endfunction()

# pylo_add_benchmark(NAME SOURCES ... LIBS ...): built by `make test`, run by `make bench`.
function(pylo_add_benchmark name)
  if(PYLO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
