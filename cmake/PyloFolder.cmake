# pylo_folder_library(NAME [SHARED] LIBS ... [TEST_LIBS ...] [INCLUDE_DIR dir] [SOURCE_DIR dir])
# One library per folder: include/ is public, src/*.cpp are compiled into it,
# tests/*.cpp form one GoogleTest executable NAME_tests. New files need no
# CMake edits.
function(pylo_folder_library name)
  cmake_parse_arguments(L "SHARED" "DIR" "LIBS;TEST_LIBS" ${ARGN})
  if(NOT L_DIR)
    set(L_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${L_DIR}/src/*.cpp ${L_DIR}/src/*.c)
  if(L_SHARED AND srcs)
    add_library(${name} SHARED ${srcs})
  elseif(srcs)
    add_library(${name} STATIC ${srcs})
  else()
    add_library(${name} INTERFACE)
  endif()
  if(srcs)
    target_include_directories(${name} PUBLIC ${L_DIR}/include PRIVATE ${L_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_LIBS})
  else()
    target_include_directories(${name} INTERFACE ${L_DIR}/include)
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${L_DIR}/tests/*.cpp)
  if(tests)
    pylo_add_test(${name}_tests SOURCES ${tests} LIBS ${name} ${L_TEST_LIBS} pylo_test_support)
    if(TARGET ${name}_tests)
      target_include_directories(${name}_tests PRIVATE ${L_DIR}/src ${L_DIR}/tests)
    endif()
  endif()
endfunction()

# The codec and plug-in libraries that whole-system tests, benchmarks and fuzz
# targets link.
set(PYLO_ALL_LIBS pylo_plugin mp3sdec mp3senc mp3info pylo_mp3core pylo_dsp pylo_bits)

# pylo_embed_resource(TARGET SYMBOL FILE): compiles the bytes of FILE into
# TARGET as `const unsigned char SYMBOL[]` and `const std::size_t SYMBOLSize`.
function(pylo_embed_resource target symbol input)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
