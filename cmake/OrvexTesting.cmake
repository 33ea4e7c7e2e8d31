# GoogleTest built from the machine's sources, the same way for the native and the cross build.
set(ORVEX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT TARGET gtest)
  if(NOT EXISTS ${ORVEX_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found at ${ORVEX_GTEST_SOURCE}: install googletest")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${ORVEX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# orvex_add_gtest(NAME SOURCES ... [LIBS ...] [ENV VAR=VALUE ...] [CASES case ...])
# One test executable. Without CASES it is one CTest test; with CASES each listed GoogleTest case
# pattern runs in a process of its own (for tests of process-wide state).
function(orvex_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV;CASES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  orvex_warnings(${name})
  target_link_libraries(${name} PRIVATE gtest_main ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    ORVEX_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    ORVEX_BUILD_DIR="${CMAKE_BINARY_DIR}")
  set(env "MGC_HOME=${ORVEX_MGC_HOME}" ${ARG_ENV})
  if(ARG_CASES)
    foreach(case ${ARG_CASES})
      add_test(NAME ${name}.${case} COMMAND ${name} --gtest_filter=${case})
      set_tests_properties(${name}.${case} PROPERTIES ENVIRONMENT "${env}")
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  endif()
endfunction()
