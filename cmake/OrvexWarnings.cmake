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
endfunction()
