# Warnings for every target of the project; errors when ORVEX_WERROR is on (CI).
# A switch over an enumeration that misses one of its values is an error in every build, with or
# without ORVEX_WERROR: a kind added to the records must not be dropped without a word.
function(orvex_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Woverloaded-virtual -Wno-unused-parameter
                                           -Werror=switch)
  if(ORVEX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  orvex_utf8_program(${target})
endfunction()

# Every Windows program of the project runs in the UTF-8 code page (cmake/utf8.manifest), so that
# a path or name holding any character reaches the system calls as it does on Linux.
function(orvex_utf8_program target)
  get_target_property(type ${target} TYPE)
  if(WIN32 AND type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Utf8Manifest.rc)
  endif()
endfunction()
