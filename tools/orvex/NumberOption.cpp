/*
 * Builds a CLI11 validator that accepts decimal whole numbers between two inclusive limits and
 * answers anything else with one sentence.
 */
#include "NumberOption.h"

#include <CLI/CLI.hpp>
#include <exception>

CLI::Validator NumberOption::wholeNumber(const std::string &what, long long low, long long high) {
  return CLI::Validator(
      [what, low, high](const std::string &value) {
        const std::string refused =
            what + " is a whole number from " + describeRange(low, high) + ", not " + value;
        std::size_t end = 0;
        long long number = 0;
        try {
          number = std::stoll(value, &end);
        } catch (const std::exception &) {
          return refused;
        }
        // stoll stops at the first character it cannot use: "12abc" gives 12 with end at 2 of 5,
        // so the leftover text has to be refused here.
        if (end != value.size() || number < low || number > high) return refused;
        return std::string();
      },
      std::string());
}

std::string NumberOption::describeRange(long long low, long long high) {
  return std::to_string(low) + " to " + std::to_string(high);
}
