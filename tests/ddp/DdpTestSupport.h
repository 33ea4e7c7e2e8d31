// Shared by the tests of the stand-in symbol library: the library loaded once per process, scratch
// directories, and short ways to make the structures the entry points take.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DdpSimControls.h"
#include "ScratchFiles.h"

namespace ddptest {

inline DdpSimControls &library() {
  static DdpSimControls controls;
  return controls;
}

inline const DdpEntryPointTable &ddp() { return library().ddp(); }

// A fresh, empty directory for one test.
inline std::string scratch(const std::string &name) {
  return test_support::scratchDir("ddp", name);
}

inline std::string fixture(const std::string &relative) {
  return std::string(ORVEX_TEST_DATA) + "/ddp/" + relative;
}

using test_support::readFile;
using test_support::writeFile;

inline ddp__symbol_file_info fileInfo(const std::string &component, const std::string &symbol) {
  ddp__symbol_file_info info{};
  ddp().ddp__init_symbol_file_info(&info);
  ddp().istr__copy_from_static(component.c_str(), info.component);
  ddp().istr__copy_from_static(symbol.c_str(), info.symbol);
  return info;
}

inline std::vector<std::string> listing(const std::string &component, int capacity = 100) {
  ddp__string_array names{};
  ddp().ddp__init_string_array(capacity, &names);
  std::vector<std::string> result;
  if (ddp().ddp__get_symbols_under_component(component.c_str(), &names) == 0) {
    for (int i = 0; i < names.count; ++i) result.push_back(library().text(names.strings[i]));
  }
  ddp().ddp__delete_string_array(&names);
  return result;
}

// The references a scan delivers, until its end.
inline std::vector<ddp__object> scanAll(ddp__scan &scan) {
  std::vector<ddp__object> references;
  ddp__object reference{};
  while (ddp().ddp__scan_next(&reference, &scan) == 0) references.push_back(reference);
  return references;
}

}  // namespace ddptest
