# Installs the build into a fresh prefix and builds against it as a host would, with
# find_package(Orvex) and nothing of the source or build tree: the guide's program (docs/integrating),
# which then runs its jobs on a bundled example and must leave what the installed tool leaves for
# the same jobs, and every installed header compiled on its own (InstalledHeaders). The scratch
# path holds Latin, CJK and symbol characters and blanks: the program's paths hold them too.
# -DBUILD_DIR=... -DSOURCE_DIR=... -DSCRATCH=... -DGENERATOR=... -DCXX_COMPILER=... -DBUILD_TYPE=...
# -DLIBDIR=lib -DVERSION=x.y.z -DTOOL_NAME=orvex[.exe] [-DTOOLCHAIN=...] [-DEMULATOR=...]
# [-DREADELF=...] [-DCXX_FLAGS=...] [-DEXE_LINKER_FLAGS=...]
set(prefix ${SCRATCH}/prefix)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/host-work ${SCRATCH}/tool-work)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${what} failed (${code}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_file path)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

# The guide quotes the program and its build as they are: every cpp and cmake block of it is a
# piece of docs/integrating/host-program.cpp or CMakeLists.txt.
file(READ ${SOURCE_DIR}/docs/integrating.md guide)
file(READ ${SOURCE_DIR}/docs/integrating/host-program.cpp quoted_cpp)
file(READ ${SOURCE_DIR}/docs/integrating/CMakeLists.txt quoted_cmake)
set(excerpts 0)
while(guide MATCHES "\n```(cpp|cmake)\n")
  set(language ${CMAKE_MATCH_1})
  string(FIND "${guide}" "${CMAKE_MATCH_0}" start)
  string(LENGTH "${CMAKE_MATCH_0}" fence)
  math(EXPR start "${start} + ${fence}")
  string(SUBSTRING "${guide}" ${start} -1 guide)
  string(FIND "${guide}" "\n```" end)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${guide}" 0 ${end} excerpt)
  string(SUBSTRING "${guide}" ${end} -1 guide)
  string(FIND "${quoted_${language}}" "${excerpt}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "docs/integrating.md quotes what docs/integrating/ does not hold:\n${excerpt}")
  endif()
  math(EXPR excerpts "${excerpts} + 1")
endwhile()
if(excerpts EQUAL 0)
  message(FATAL_ERROR "no cpp or cmake excerpt found in docs/integrating.md")
endif()

run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# Every header that declares an exported class, and the package.
file(GLOB system_headers ${SOURCE_DIR}/dll/Orvex/*.h)
foreach(header ${system_headers})
  file(READ ${header} text)
  if(text MATCHES "class ORVEX_API ")
    get_filename_component(name ${header} NAME)
    expect_file(include/orvex/${name})
  endif()
endforeach()
foreach(file OrvexConfig.cmake OrvexConfigVersion.cmake OrvexTargets.cmake)
  expect_file(${LIBDIR}/cmake/Orvex/${file})
endforeach()

# The libraries: on Windows the DLLs beside the tool, on POSIX the system versioned by its major.
string(REGEX MATCH "^[0-9]+" major "${VERSION}")
if(TOOL_NAME MATCHES "\\.exe$")
  foreach(file bin/Orvex.dll bin/KxHost.dll ${LIBDIR}/libOrvex.dll.a ${LIBDIR}/libKxHost.dll.a)
    expect_file(${file})
  endforeach()
else()
  expect_file(${LIBDIR}/libOrvex.so.${VERSION})
  foreach(link libOrvex.so libOrvex.so.${major})
    if(NOT IS_SYMLINK ${prefix}/${LIBDIR}/${link})
      message(FATAL_ERROR "not installed as a link: ${LIBDIR}/${link}")
    endif()
  endforeach()
  if(READELF)
    run("readelf" ${READELF} -d ${prefix}/${LIBDIR}/libOrvex.so.${VERSION})
    if(NOT out MATCHES "\\(SONAME\\)[^\n]*\\[libOrvex\\.so\\.${major}\\]")
      message(FATAL_ERROR "libOrvex.so.${VERSION} is not named libOrvex.so.${major}:\n${out}")
    endif()
  endif()
endif()

# The host's builds, configured the way a host configures its own.
set(configure -G ${GENERATOR} -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
              -DCMAKE_PREFIX_PATH=${prefix})
# A build with sanitizers instruments the library: the host must load their runtime first, as it
# would when built with the same flags.
if(CXX_FLAGS)
  list(APPEND configure "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
endif()
if(EXE_LINKER_FLAGS)
  list(APPEND configure "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}")
endif()
if(TOOLCHAIN)
  # The cross toolchain finds packages under its own root only: name the package's directory.
  list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DOrvex_DIR=${prefix}/${LIBDIR}/cmake/Orvex)
  # Without the toolchain's static linking, as a host's own toolchain builds: the guide's
  # CMakeLists.txt must link MinGW's runtime in itself, or the program does not start under Wine.
  list(APPEND configure "-DCMAKE_EXE_LINKER_FLAGS=")
endif()
foreach(project host:${SOURCE_DIR}/docs/integrating headers:${SOURCE_DIR}/tests/tools/InstalledHeaders)
  string(REGEX REPLACE "^([a-z]+):(.*)$" "\\1" name "${project}")
  string(REGEX REPLACE "^([a-z]+):(.*)$" "\\2" dir "${project}")
  run("configuring ${dir}" ${CMAKE_COMMAND} -S ${dir} -B ${SCRATCH}/${name} ${configure})
  run("building ${dir}" ${CMAKE_COMMAND} --build ${SCRATCH}/${name} --parallel 4)
endforeach()
file(GLOB_RECURSE program ${SCRATCH}/host/host-program ${SCRATCH}/host/host-program.exe)
if(NOT program)
  message(FATAL_ERROR "the host build made no host-program in ${SCRATCH}/host")
endif()

# The guide's program on the installed stand-ins and examples.
unset(ENV{MGC_HOME})
set(examples ${prefix}/share/orvex/examples)
set(ENV{ORVEX_EXAMPLES} ${examples})
set(key 74X00)
run("host-program" ${EMULATOR} ${program} ${prefix}/lib/orvex/mgc_home
    ${examples}/examples.catalog.json ${key} ${SCRATCH}/host-work)
set(host_out "${out}")
if(err MATCHES "(^|\n)(catalog|import|save|report|export):")
  message(FATAL_ERROR "host-program reported messages:\n${err}")
endif()
# The paths hold blanks: the line is looked for whole.
set(component ${examples}/74x00)
set(map ${examples}/74x00/74x00.map)
string(FIND "${host_out}" "catalog: ${key} ${component} ${map} 74X00\n" listed)
if(listed EQUAL -1)
  message(FATAL_ERROR "host-program did not list the catalog's ${key}:\n${host_out}")
endif()
foreach(line "import: cell ${key}, symbols 1, ports 3, parts 1"
             "save: ${SCRATCH}/host-work/parts.json" "report: ${SCRATCH}/host-work/${key}.txt"
             "export: ${SCRATCH}/host-work/export/${key}")
  string(FIND "${host_out}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "host-program did not say \"${line}\":\n${host_out}")
  endif()
endforeach()

# The installed tool, doing the same jobs, must leave the same files.
set(tool ${EMULATOR} ${prefix}/bin/${TOOL_NAME})
set(work ${SCRATCH}/tool-work)
run("orvex import" ${tool} -q import ${component} --cell ${key} --map ${map} --library ${work}/parts.json)
run("orvex report" ${tool} -q report ${component} --cell ${key} --out ${work}/${key}.txt)
run("orvex export" ${tool} -q export --library ${work}/parts.json --cell ${key} --out ${work}/export)
file(GLOB_RECURSE tool_files RELATIVE ${work} ${work}/*)
# The tool leaves its lock file beside the library file.
list(FILTER tool_files EXCLUDE REGEX "^parts\\.json\\.lock$")
file(GLOB_RECURSE host_files RELATIVE ${SCRATCH}/host-work ${SCRATCH}/host-work/*)
list(SORT tool_files)
list(SORT host_files)
if(NOT host_files STREQUAL tool_files)
  message(FATAL_ERROR "host-program wrote ${host_files}; orvex wrote ${tool_files}")
endif()
foreach(file ${tool_files})
  file(READ ${work}/${file} expected)
  file(READ ${SCRATCH}/host-work/${file} actual)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "host-program's ${file} differs from orvex's:\n${actual}\n---\n${expected}")
  endif()
endforeach()

message(STATUS "a host built against ${prefix} ran; every installed header compiles alone")
file(REMOVE_RECURSE ${SCRATCH})
