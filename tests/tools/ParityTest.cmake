# The native tool and the Windows tool (under Wine) run the same table of jobs, each in a working
# directory of its own holding the same inputs: every job's standard output, standard error and
# exit code, and every file the jobs leave, must be the same byte for byte.
# -DNATIVE_TOOL=... -DWINDOWS_TOOL=... -DEMULATOR=... -DEXAMPLES=... -DSCRATCH=...
if(NOT EXISTS "${NATIVE_TOOL}")
  message("parity skipped: no native tool at ${NATIVE_TOOL} (build the native preset first)")
  return()
endif()
unset(ENV{MGC_HOME})
unset(ENV{ORVEX_EXAMPLES})
file(REMOVE_RECURSE "${SCRATCH}")

# A small library generated from the examples: each component takes an example's symbol and map
# file under a name of its own, so that the library holds more cells than the examples.
function(generate_library dir)
  set(examples 74x00:nand2 lm358:opamp 74x374:reg8 hdr2x20:conn40)
  foreach(index RANGE 1 12)
    math(EXPR pick "${index} % 4")
    list(GET examples ${pick} example)
    string(REPLACE ":" ";" example "${example}")
    list(GET example 0 component)
    list(GET example 1 symbol)
    set(cell "g${index}_${component}")
    file(MAKE_DIRECTORY "${dir}/${cell}")
    file(COPY_FILE "${EXAMPLES}/${component}/${symbol}.sym.json" "${dir}/${cell}/${symbol}.sym.json")
    file(COPY_FILE "${EXAMPLES}/${component}/${component}.map" "${dir}/${cell}/${cell}.map")
  endforeach()
endfunction()

foreach(side native windows)
  file(MAKE_DIRECTORY "${SCRATCH}/${side}")
  file(COPY "${EXAMPLES}/" DESTINATION "${SCRATCH}/${side}/ex")
  generate_library("${SCRATCH}/${side}/gen")
endforeach()

# One job a line: its arguments, separated by blanks (no argument holds one).
set(jobs
  "import ex/74x00 ex/lm358 ex/74x374 ex/hdr2x20 --library lib.json"
  "list --library lib.json"
  "list --library lib.json --format json"
  "info ex/74x00 ex/lm358 ex/74x374 ex/hdr2x20"
  "info ex/lm358 --format json"
  "check ex/74x00 ex/lm358 ex/74x374 ex/hdr2x20"
  "check gen --format json"
  "report ex/74x374"
  "catalog ex/examples.catalog.json"
  "import --catalog ex/examples.catalog.json --library cat.json"
  "export --library lib.json --all --out exported"
  "export --library lib.json --cell lm358 --out one"
  "render --library lib.json --all --out pictures"
  "render --library lib.json --cell 74x00 --out -"
  "roundtrip ex/lm358"
  "roundtrip gen"
  "import gen --library gen.json --format json"
  "list --library gen.json"
  "export --library gen.json --all --out gen-exported"
  "render --library gen.json --all --out gen-pictures"
  "import gen ex/74x00 --library gen.db"
  "list --library gen.db --format json"
  "export --library gen.db --all --out db-exported"
  "render --library gen.db --cell g3_74x374 --out db.svg"
  "dump --library gen.db --out dumped.json"
  "list --library missing.json"
  "export --library lib.json --cell nosuch --out none"
  "import ex/nosuch --library lib.json"
  "list --libary lib.json"
  "help export")

set(failures "")
set(count 0)
foreach(job IN LISTS jobs)
  math(EXPR count "${count} + 1")
  string(REPLACE " " ";" arguments "${job}")
  foreach(side native windows)
    if(side STREQUAL "native")
      set(command "${NATIVE_TOOL}")
    else()
      set(command ${EMULATOR} "${WINDOWS_TOOL}")
    endif()
    execute_process(COMMAND ${command} ${arguments}
                    WORKING_DIRECTORY "${SCRATCH}/${side}"
                    RESULT_VARIABLE ${side}_code
                    OUTPUT_FILE "${SCRATCH}/${side}.${count}.out"
                    ERROR_FILE "${SCRATCH}/${side}.${count}.err")
  endforeach()
  if(NOT native_code STREQUAL windows_code)
    string(APPEND failures "orvex ${job}: exit ${native_code} natively, ${windows_code} on Windows\n")
  endif()
  foreach(stream out err)
    file(READ "${SCRATCH}/native.${count}.${stream}" native_text HEX)
    file(READ "${SCRATCH}/windows.${count}.${stream}" windows_text HEX)
    if(NOT native_text STREQUAL windows_text)
      string(APPEND failures "orvex ${job}: standard ${stream}put differs "
                             "(diff ${SCRATCH}/native.${count}.${stream} "
                             "${SCRATCH}/windows.${count}.${stream})\n")
    endif()
  endforeach()
endforeach()

# The files the jobs left, the same names holding the same bytes. A library database is compared
# by its dump: it records the times of its sources, copied into each directory at other moments,
# and the version of the SQLite that wrote it.
file(GLOB_RECURSE native_files RELATIVE "${SCRATCH}/native" "${SCRATCH}/native/*")
file(GLOB_RECURSE windows_files RELATIVE "${SCRATCH}/windows" "${SCRATCH}/windows/*")
list(FILTER native_files EXCLUDE REGEX "\\.db$")
list(FILTER windows_files EXCLUDE REGEX "\\.db$")
list(SORT native_files)
list(SORT windows_files)
if(NOT native_files STREQUAL windows_files)
  string(APPEND failures "the jobs left other files:\n  native: ${native_files}\n"
                         "  windows: ${windows_files}\n")
else()
  foreach(name IN LISTS native_files)
    file(SHA256 "${SCRATCH}/native/${name}" native_sum)
    file(SHA256 "${SCRATCH}/windows/${name}" windows_sum)
    if(NOT native_sum STREQUAL windows_sum)
      string(APPEND failures "${name} differs (diff ${SCRATCH}/native/${name} "
                             "${SCRATCH}/windows/${name})\n")
    endif()
  endforeach()
endif()

if(failures)
  message(FATAL_ERROR "the native and the Windows tool differ:\n${failures}")
endif()
list(LENGTH native_files files)
message(STATUS "${count} jobs and ${files} files alike natively and on Windows")
file(REMOVE_RECURSE "${SCRATCH}")
