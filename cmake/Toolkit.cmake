# toolkit_library(NAME [DEPENDS lib...])
# Builds every *.cpp of the calling folder except *_test.cpp into the static library NAME,
# and every *_test.cpp into the test program NAME_test. A source whose name ends in _posix
# (NAME_posix.cpp, NAME_posix_test.cpp) is built on POSIX systems only, one ending in _windows
# on Windows only.
function(toolkit_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(WIN32)
    list(FILTER all_sources EXCLUDE REGEX "_posix(_test)?\\.cpp$")
  else()
    list(FILTER all_sources EXCLUDE REGEX "_windows(_test)?\\.cpp$")
  endif()
  set(sources ${all_sources})
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
  set(tests ${all_sources})
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  if(TOOLKIT_TESTS AND tests)
    add_executable(${name}_test ${tests})
    set(support "")
    if(NOT name STREQUAL "testsupport")
      set(support testsupport)
    endif()
    target_link_libraries(${name}_test PRIVATE ${name} ${support} GTest::gtest_main)
    target_compile_options(${name}_test PRIVATE ${TOOLKIT_TEST_COMPILE_OPTIONS})
    target_compile_definitions(${name}_test PRIVATE
      TOOLKIT_BIN_DIR="${PROJECT_BINARY_DIR}/bin")
    gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# toolkit_libraries(VAR): the toolkit's libraries that exist, each before those it uses, for
# linking the programs and the benchmarks. A folder named like a program (budobs, gridbuild,
# postobs, plotview, plotexport) builds the library NAME_tool, since the program has the plain
# name.
function(toolkit_libraries var)
  set(found "")
  foreach(lib plotexport_tool plotview_tool postobs_tool arraytools obstools gridbuild_tool contour budobs_tool flowinput cli formats textio system)
    if(TARGET ${lib})
      list(APPEND found ${lib})
    endif()
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()
