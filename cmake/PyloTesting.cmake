# Helpers every folder uses to declare its tests, benchmarks and fuzz targets.
include(CTest)
include(GoogleTest)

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

# pylo_add_test(NAME SOURCES ... LIBS ... [LABELS ...] [WHOLE_PROGRAM])
# A GoogleTest executable whose cases are registered with CTest one by one, as
# NAME.Suite.Case, so that a failure names its case; the list is read from the
# program right after it is linked. WHOLE_PROGRAM registers the program as one
# test instead (for a program with its own main that may skip before GoogleTest
# starts). Tests find the repository and the build tree through
# PYLO_SOURCE_DIR / PYLO_BINARY_DIR in their environment.
function(pylo_add_test name)
  if(PYLO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(T "WHOLE_PROGRAM" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  # Each test program gets scratch space of its own inside its build tree, so
  # two builds (or two programs) never share temporary file names.
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/scratch-${name})
  file(MAKE_DIRECTORY ${scratch})
  set(environment PYLO_SOURCE_DIR=${PROJECT_SOURCE_DIR} PYLO_BINARY_DIR=${PROJECT_BINARY_DIR}
                  TMPDIR=${scratch} TEST_TMPDIR=${scratch})
  if(T_WHOLE_PROGRAM)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 900)
    if(T_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
    endif()
    return()
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${name}." TEST_LIST ${name}_TESTS
                       DISCOVERY_TIMEOUT 60)
  # The discovered cases get their properties from a script CTest reads after
  # the list: list-valued properties do not survive the discovery's own.
  set(properties "ENVIRONMENT [==[${environment}]==] TIMEOUT 900")
  if(T_LABELS)
    string(APPEND properties " LABELS [==[${T_LABELS}]==]")
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${script}
       "if(DEFINED ${name}_TESTS)\n"
       "  set_tests_properties(\${${name}_TESTS} PROPERTIES ${properties})\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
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
