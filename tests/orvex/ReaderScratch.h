// Scratch components the tests write at run time: large inputs that would make poor fixture files.
#pragma once

#include <string>

#include "TestSupport.h"

namespace reader_scratch {

// An empty directory <build>/scratch/reader/<name>, made anew.
inline std::string freshDir(const std::string &name) {
  return test_support::scratchDir("reader", name);
}

using test_support::readFile;
using test_support::writeFile;

inline std::string points(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ",";
    text += "[" + std::to_string(i) + ".0, " + std::to_string(i % 7) + ".0]";
  }
  return text + "]";
}

// A symbol file holding the given items (JSON text of the items array's elements).
inline std::string symbolFile(const std::string &items, const std::string &properties = "") {
  return "{ \"format\": \"ddp-symbol\", \"version\": 1, \"extent\": [-1e9, -1e9, 1e9, 1e9],\n"
         "  \"properties\": [" + properties + "],\n  \"items\": [" + items + "] }\n";
}

inline std::string pinWithProps(const std::string &handle, int count) {
  std::string props;
  for (int i = 0; i < count; ++i) {
    if (i > 0) props += ",";
    props += "{ \"name\": \"P" + std::to_string(i) + "\", \"value\": \"" + std::to_string(i) + "\" }";
  }
  return "{ \"pin\": { \"handle\": \"" + handle + "\", \"at\": [0.0, 0.0], \"properties\": [" + props + "] } }";
}

}  // namespace reader_scratch
