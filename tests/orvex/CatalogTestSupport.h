// Shared by the catalog tests: the fixture catalogs, the table as text, and the count of load
// failures the log holds.
#pragma once

#include <string>
#include <vector>

#include "KxString.h"
#include "KxTableEx.h"
#include "TestSupport.h"

namespace catalog_test {

inline const std::string kData = std::string(ORVEX_TEST_DATA) + "/catalog";

inline std::string catalog(const char *name) { return kData + "/" + name; }

// Rows from 2 on, each as "key|directory|map|comp"; rows 0 and 1 must stay unwritten.
inline std::vector<std::string> rows(const KxTableEx &table) {
  std::vector<std::string> out;
  for (int row = 0; row < table.getRowCount(); ++row) {
    std::string line;
    for (int column = 1; column <= 4; ++column) {
      KxString text;
      table.getCellText(row, column, text);
      if (column > 1) line += "|";
      line += text.c_str();
    }
    if (row < 2) {
      if (line != "|||") out.push_back("written before row 2: " + line);
      continue;
    }
    out.push_back(line);
  }
  return out;
}

using test_support::shown377;

}  // namespace catalog_test
