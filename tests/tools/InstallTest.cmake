# Installs the build into a fresh prefix and runs the installed orvex from there, with neither
# MGC_HOME nor ORVEX_EXAMPLES set: it must find its stand-in home and examples by itself. The
# prefix holds Latin, CJK and symbol characters and blanks: the paths the tool finds by itself
# (its own location, the home, the examples) hold them too.
# -DBUILD_DIR=... -DPREFIX=... [-DEMULATOR=...] -DTOOL_NAME=orvex[.exe]
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE error)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${error}")
endif()
foreach(expected bin/${TOOL_NAME} share/orvex/examples/74x00/74x00.map
                 share/orvex/examples/examples.catalog.json lib/orvex/mgc_home/lib/cfpi.dll
                 lib/orvex/mgc_home/lib/mgc_ddp8_9.dll share/doc/orvex/cli.md
                 share/doc/orvex/map-file.md share/doc/orvex/integrating.md)
  if(NOT EXISTS ${PREFIX}/${expected})
    message(FATAL_ERROR "not installed: ${expected}")
  endif()
endforeach()

unset(ENV{MGC_HOME})
unset(ENV{ORVEX_EXAMPLES})
set(tool ${EMULATOR} ${PREFIX}/bin/${TOOL_NAME})
set(examples ${PREFIX}/share/orvex/examples)

function(run_tool)
  execute_process(COMMAND ${tool} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err WORKING_DIRECTORY ${PREFIX})
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "installed orvex ${ARGN} exited with ${code}:\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run_tool(import ${examples}/74x00 ${examples}/74x374 --library ${PREFIX}/lib.json)
if(NOT err MATCHES "2 components, 2 symbols")
  message(FATAL_ERROR "unexpected import summary: ${err}")
endif()
run_tool(render --library ${PREFIX}/lib.json --cell 74x374 --out ${PREFIX}/74x374.svg)
run_tool(export --library ${PREFIX}/lib.json --cell 74x00 --out ${PREFIX}/out)
if(NOT EXISTS ${PREFIX}/out/74x00/nand2.sym.json)
  message(FATAL_ERROR "the installed export wrote no symbol")
endif()
run_tool(-q catalog ${examples}/examples.catalog.json)
if(NOT out MATCHES "share/orvex/examples/74x00/74x00.map")
  message(FATAL_ERROR "the catalog did not lead to the installed examples:\n${out}")
endif()
run_tool(roundtrip ${examples}/lm358)
# The help sends the reader to the installed docs, not to a source tree the install has not.
foreach(asked "help" "help;import")
  run_tool(${asked})
  if(NOT out MATCHES "share/doc/orvex/cli.md tells more")
    message(FATAL_ERROR "orvex ${asked} does not name the installed docs:\n${out}")
  endif()
endforeach()
message(STATUS "the installed orvex ran from ${PREFIX}")
file(REMOVE_RECURSE ${PREFIX})
