// The package pins a cell's parts map each port to, in map order without repeats: by the mapped
// name ("A", a bus bit "D<0>"), and for a bus by its base name ("D"), its bits in turn; the
// functions that map them, and the power and no-connect pins. What the picture writes beside each
// pin and the page lists in full.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

class PinNumbers {
 public:
  explicit PinNumbers(const nlohmann::json &cell);

  // The port's package pins ("3", "4", ...); empty for a port no map names.
  std::vector<std::string> listOf(const nlohmann::json &port) const;
  // The same joined: "1,4,9,12".
  std::string of(const nlohmann::json &port) const;
  // How many functions map the symbol's ports: a gate drawn once for four functions is 4.
  std::size_t functionsOf(const nlohmann::json &symbol) const;
  // "VCC 14 · GND 7 · NC 4, 5"; empty without power or no-connect pins.
  std::string globalText() const;

 private:
  template <typename T>
  static void add(std::vector<T> &values, const T &value);
  void addGlobal(const nlohmann::json &map);

  std::map<std::string, std::vector<std::string>> byPort;
  std::map<std::string, std::vector<std::string>> byBus;
  std::map<std::string, std::vector<int>> functionsByPort;
  std::map<std::string, std::vector<int>> functionsByBus;
  std::vector<std::pair<std::string, std::vector<std::string>>> globals;
};
