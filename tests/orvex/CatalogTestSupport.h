// Shared by the catalog tests: the fixture catalogs, the table as text, and a quiet message sink
// that keeps the log of messages shown.
#pragma once

#include <string>
#include <vector>

#include "KxListOb.h"
#include "KxMessage.h"
#include "KxMessageSink.h"
#include "KxString.h"
#include "KxTableEx.h"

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

class QuietSink : public KxMessageSink {
 public:
  void show(const KxMessage &) override {}
};

// Messages "qlx" 377 shown since the last clear whose argument is fileName.
inline int shown377(const char *fileName) {
  int count = 0;
  const KxListOb &log = KxMessageSink::getLog();
  for (int i = 0; i < log.size(); ++i) {
    const KxMessage *message = static_cast<const KxMessage *>(log.at(i));
    if (message->getGroup() == "qlx" && message->getNumber() == "377" &&
        message->getArg(0) != nullptr && *message->getArg(0) == fileName) {
      ++count;
    }
  }
  return count;
}

}  // namespace catalog_test
