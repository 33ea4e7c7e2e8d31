# Header-only libraries from the build machine's packages, copied into the build tree so that the
# cross build can use them without seeing the native system headers.
set(ORVEX_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
foreach(header_dir nlohmann CLI)
  if(EXISTS /usr/include/${header_dir} AND NOT EXISTS ${ORVEX_THIRD_PARTY_INCLUDE}/${header_dir})
    file(COPY /usr/include/${header_dir} DESTINATION ${ORVEX_THIRD_PARTY_INCLUDE})
  endif()
endforeach()
if(NOT EXISTS ${ORVEX_THIRD_PARTY_INCLUDE}/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install the Debian package nlohmann-json3-dev")
endif()
add_library(orvex_json INTERFACE)
target_include_directories(orvex_json SYSTEM INTERFACE ${ORVEX_THIRD_PARTY_INCLUDE})
