# Helpers shared by every folder's CMakeLists.txt.

# Our own code builds with warnings, as errors with ZELBAR_WERROR.
function(zelbar_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZELBAR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12 warns of overlapping copies inside libstdc++'s std::string when
    # it inlines an assignment or prepend of a short literal (GCC bug 105329,
    # fixed in 13): still shown, but not an error there.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-error=restrict)
    endif()
  endif()
  # Our shared libraries are loaded with dlopen and must really unload on
  # dlclose: GCC's "unique" symbols for some of libstdc++'s inline variables
  # (more of them at -O0) would keep a library loaded to the program's end.
  get_target_property(type ${target} TYPE)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT WIN32 AND type MATCHES "^(SHARED|MODULE)_LIBRARY$")
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# The source and build trees as the tests name them. Under Wine they are
# drives of their own, S: and W: (scripts/windows.sh links them into its Wine
# prefix), so that the names compiled into the tests are plain ASCII
# wherever the trees lie: a narrow name with accents would be read in the
# ANSI code page there.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(ZELBAR_TEST_SOURCE_DIR "S:/")
  set(ZELBAR_TEST_BUILD_DIR "W:/")
else()
  set(ZELBAR_TEST_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
  set(ZELBAR_TEST_BUILD_DIR "${CMAKE_BINARY_DIR}")
endif()

# zelbar_test_path(out path): a file of the build tree as the tests name it.
function(zelbar_test_path out path)
  file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${path})
  set(${out} "${ZELBAR_TEST_BUILD_DIR}${relative}" PARENT_SCOPE)
  if(NOT (WIN32 AND CMAKE_CROSSCOMPILING))
    set(${out} "${path}" PARENT_SCOPE)
  endif()
endfunction()

# zelbar_library(name SOURCES ... [DEPS ...])
function(zelbar_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  zelbar_target(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# zelbar_test(name SOURCES ... [DEPS ...] [NEEDS ...]): one GoogleTest
# executable whose cases are registered with CTest one by one. NEEDS names
# the targets the test runs or reads (programs, libraries loaded at run
# time, rendered data), built before it. Nothing when ZELBAR_TESTS is off.
function(zelbar_test name)
  if(NOT ZELBAR_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;NEEDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_NEEDS)
    add_dependencies(${name} ${ARG_NEEDS})
  endif()
  zelbar_target(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Tests find the source and build trees through these definitions.
  target_compile_definitions(${name} PRIVATE ZELBAR_TEST_SOURCE_DIR="${ZELBAR_TEST_SOURCE_DIR}"
    ZELBAR_TEST_BUILD_DIR="${ZELBAR_TEST_BUILD_DIR}")
  if(CMAKE_CROSSCOMPILING)
    # Under Wine each program start costs a second or so: one CTest test per
    # executable, which runs all of its cases.
    add_test(NAME ${name} COMMAND ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
