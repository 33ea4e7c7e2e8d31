/*
 * Gathers a job's results in memory and turns them into one JSON text at the end. Records are
 * appended to an array and extra fields kept in a separate object; dump joins the two in a fresh
 * document, so it changes neither and can be called again.
 */
#include "JsonRecords.h"

#include <CLI/CLI.hpp>
#include <utility>

CLI::Option *JsonRecords::addFormatOption(CLI::App &command, Format &format) {
  return command
      .add_option_function<std::string>(
          "--format",
          [&format](const std::string &value) {
            // CLI11 runs the check below before this callback, so whatever is not json here is
            // text.
            format = value == "json" ? Format::Json : Format::Text;
          },
          "what is shown: text (the default), or one JSON document")
      ->check(CLI::Validator(
          [](const std::string &value) {
            return value == "text" || value == "json" ? std::string()
                                                      : "the format is text or json, not " + value;
          },
          std::string()))
      ->type_name("text|json");
}

JsonRecords::JsonRecords(std::string jobName)
    : job(std::move(jobName)), records(nlohmann::ordered_json::array()) {}

void JsonRecords::add(nlohmann::ordered_json record) { records.push_back(std::move(record)); }

void JsonRecords::addField(const std::string &key, nlohmann::ordered_json value) {
  fields[key] = std::move(value);
}

std::string JsonRecords::dump() const {
  nlohmann::ordered_json document = {{"job", job}, {"records", records}};
  // Assigns by key, so a field named job or records replaces that member's value instead of adding
  // a second one.
  for (const auto &field : fields.items()) document[field.key()] = field.value();
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
