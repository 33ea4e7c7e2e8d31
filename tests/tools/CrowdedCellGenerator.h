// Cells that crowd a picture, in the library file's form: a rectangular body with pins on every
// side at a pitch down to little more than the names' height, names up to longer than half the
// body, buses, long lists of package pins, labels on or across the outline, a text in the body,
// pin properties where their names are.
// Coordinates in whole host units, as a library file has them. Each from a seed, so a failing
// one can be drawn again.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>

class CrowdedCellGenerator {
 public:
  explicit CrowdedCellGenerator(std::uint32_t seed);

  nlohmann::json next(const std::string &name);

 private:
  int pick(int low, int high);
  std::string nameOfLength(int length);
  nlohmann::json port(const std::string &name, bool bus, double hotX, double hotY, double nameX,
                      double nameY, int justification, int rotation, double height) const;
  nlohmann::json label(const std::string &name, const std::string &value, double x, double y) const;
  static nlohmann::json line(double x1, double y1, double x2, double y2);
  void addSide(nlohmann::json &symbol, nlohmann::json &maps, int side, int count);

  std::mt19937 random;
  // The current cell's shape.
  double width = 0, height = 0, pitch = 0, nameHeight = 0, pinLength = 0;
  int longestName = 0, mostNumbers = 0, nextPin = 1;
  std::set<std::string> usedNames;
};
