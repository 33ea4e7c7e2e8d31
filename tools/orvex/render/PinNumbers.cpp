/*
 * Reads a cell's JSON once, in the constructor, into tables of pins and function indexes, and
 * answers later questions from those tables alone. A port is looked up by its exact name first,
 * and just a port of kind bus falls back to the tables keyed by the name before '<'.
 */
#include "PinNumbers.h"

#include <algorithm>

using nlohmann::json;

// The linear search keeps values in the order they were first seen, which the printed lists rely
// on; a sorted set would lose it.
template <typename T>
void PinNumbers::add(std::vector<T> &values, const T &value) {
  if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
}

PinNumbers::PinNumbers(const json &cell) {
  for (const json &part : cell.value("parts", json::array())) {
    for (const json &map : part.value("port_maps", json::array())) {
      const std::string port = map.value("port", "");
      const std::string pin = map.value("pin", "");
      if (port.empty() || pin.empty()) continue;
      const int function = map.value("symbol_index", 0);
      add(byPort[port], pin);
      add(functionsByPort[port], function);
      // A bit is filed twice: "D<0>" goes under "D<0>" and under "D", so both the single bit and
      // the whole bus find its pin.
      const std::size_t bit = port.find('<');
      if (bit != std::string::npos) {
        add(byBus[port.substr(0, bit)], pin);
        add(functionsByBus[port.substr(0, bit)], function);
      }
    }
    for (const json &map : part.value("global_port_maps", json::array())) addGlobal(map);
  }
}

void PinNumbers::addGlobal(const json &map) {
  std::string signal = map.value("signal", "");
  if (signal == "$NC") signal = "NC";
  const std::string pin = map.value("pin", "");
  if (signal.empty() || pin.empty()) return;
  // Signals stay in the order of their first appearance, so the list is searched rather than
  // keyed.
  auto found = std::find_if(globals.begin(), globals.end(),
                            [&](const auto &global) { return global.first == signal; });
  if (found == globals.end()) found = globals.insert(globals.end(), {signal, {}});
  add(found->second, pin);
}

std::size_t PinNumbers::functionsOf(const json &symbol) const {
  std::vector<int> functions;
  for (const json &port : symbol.value("ports", json::array())) {
    const std::string name = port.value("name", "");
    auto found = functionsByPort.find(name);
    // A bus "D<7:0>" that no map names exactly is cut to "D"; a name without '<' stays whole.
    if (found == functionsByPort.end() && port.value("kind", "") == "bus") {
      found = functionsByBus.find(name.substr(0, name.find('<')));
      if (found == functionsByBus.end()) continue;
    } else if (found == functionsByPort.end()) {
      continue;
    }
    // Ports can share functions, so the union is counted: A and B both mapped by 0 to 3 give 4,
    // not 8.
    for (int function : found->second) add(functions, function);
  }
  return functions.size();
}

std::string PinNumbers::globalText() const {
  std::string text;
  for (const auto &global : globals) {
    if (!text.empty()) text += " \u00b7 ";
    text += global.first;
    for (std::size_t i = 0; i < global.second.size(); ++i) {
      text += (i == 0 ? " " : ", ") + global.second[i];
    }
  }
  return text;
}

std::vector<std::string> PinNumbers::listOf(const json &port) const {
  const std::string name = port.value("name", "");
  auto found = byPort.find(name);
  if (found == byPort.end() && port.value("kind", "") == "bus") {
    found = byBus.find(name.substr(0, name.find('<')));
    if (found == byBus.end()) return {};
  } else if (found == byPort.end()) {
    return {};
  }
  return found->second;
}

std::string PinNumbers::of(const json &port) const {
  std::string text;
  for (const std::string &pin : listOf(port)) text += (text.empty() ? "" : ",") + pin;
  return text;
}
