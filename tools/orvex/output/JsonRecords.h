// The `--format text|json` option of the jobs that show what they found, and the one JSON
// document such a job writes: {"job": NAME, "records": [...]}, one record per thing shown.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

class JsonRecords {
 public:
  enum class Format { Text, Json };

  // "--format text|json" bound to format (default text); another value is a usage error.
  static CLI::Option *addFormatOption(CLI::App &command, Format &format);

  explicit JsonRecords(std::string job);

  void add(nlohmann::ordered_json record);
  // A field of the document after the records, for what the run did as a whole.
  void addField(const std::string &key, nlohmann::ordered_json value);
  std::size_t size() const { return records.size(); }
  // The document, pretty-printed, keys in the order the records give them, with a final line
  // end. Bytes that are no UTF-8 (a path's bytes on POSIX) come out as U+FFFD rather than ending
  // the run.
  std::string dump() const;

 private:
  std::string job;
  nlohmann::ordered_json records;
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
};
