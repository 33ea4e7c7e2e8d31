/*
 * Splits a map line once, on construction, into fields then read by number from 1.
 */
#include "MapLineFields.h"

#include "KxString.h"
#include "KxStringTokenizer.h"

MapLineFields::MapLineFields(const std::string &line) {
  KxString text(line.c_str());
  // With the quotes gone, a quoted name containing a blank becomes two fields.
  text.removeAll('"');
  KxStringTokenizer tokens(text, " \t", true, true);
  KxString token;
  while (tokens.nextToken(token)) fields.push_back(token.c_str());
}

std::string MapLineFields::field(int n) const {
  return has(n) ? fields[static_cast<std::size_t>(n - 1)] : std::string();
}
