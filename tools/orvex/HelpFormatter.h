// The usage as the tool shows it: JOB, not SUBCOMMAND; an option's value and "(required)" after
// its name, and the options it cannot go with said in its description ("; not with --all") rather
// than in the option library's own words.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter();

  std::string make_option_opts(const CLI::Option *option) const override;
  std::string make_option_desc(const CLI::Option *option) const override;
};
