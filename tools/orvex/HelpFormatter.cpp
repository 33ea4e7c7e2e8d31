/*
 * Builds two parts of an option's usage, the text after its name and its description. Both replace
 * CLI11's versions entirely, so what those would add, such as a default value, does not appear.
 */
#include "HelpFormatter.h"

#include <algorithm>
#include <vector>

HelpFormatter::HelpFormatter() {
  label("SUBCOMMAND", "JOB");
  label("Positionals", "Arguments");
}

std::string HelpFormatter::make_option_opts(const CLI::Option *option) const {
  std::string text;
  // A type size of 0 marks a flag, which takes no value.
  if (option->get_type_size() == 0) return text;
  const std::string type = option->get_type_name();
  if (!type.empty()) text += " " + type;
  // A list whose value's name does not say so already ("DIR..." does).
  const bool list = option->get_expected_max() == CLI::detail::expected_max_vector_size;
  // A list typed FILE is shown as FILE... here. The size test comes first because size() - 3 would
  // wrap around for a shorter name.
  if (list && (type.size() < 3 || type.compare(type.size() - 3, 3, "...") != 0)) text += "...";
  if (option->get_required()) text += " (required)";
  return text;
}

std::string HelpFormatter::make_option_desc(const CLI::Option *option) const {
  std::string text = option->get_description();
  const std::set<CLI::Option *> excluded = option->get_excludes();
  if (excluded.empty()) return text;
  // By name: the set's order is the options' places in memory.
  std::vector<std::string> names;
  for (const CLI::Option *other : excluded) names.push_back(other->get_name());
  std::sort(names.begin(), names.end());
  std::string others;
  for (const std::string &name : names) others += (others.empty() ? "" : " or ") + name;
  return text + "; not with " + others;
}
