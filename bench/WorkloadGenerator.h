// Synthetic vendor components for the benchmarks: symbol files in the stand-in symbol library's
// format and a map file to match, sized by symbols, pins, properties and graphics. The same shape
// gives the same bytes, and the in-memory model lets the floor benchmarks replay the same content.
#pragma once

#include <string>
#include <vector>

class WorkloadGenerator {
 public:
  struct Shape {
    int components = 1;
    int symbols = 1;
    int pinsPerSymbol = 14;
    // Besides "PIN" and "PINTYPE", which every pin has.
    int propsPerPin = 2;
    int graphicsPerSymbol = 4;
  };

  enum class Graphic { Line, Rectangle, PolyLine, Arc, Text, Circle, Polygon, Dot, Count };

  struct Property {
    std::string name;
    std::string value;
    double x = 0.0;
    double y = 0.0;
    int hidden = 0;
  };
  struct Pin {
    double x = 0.0;
    double y = 0.0;
    std::vector<Property> props;  // "PIN" first
    std::string number;           // the physical pin of the map file
  };
  struct Symbol {
    std::string name;
    std::vector<Property> props;
    std::vector<Pin> pins;
    std::vector<Graphic> graphics;  // element i is drawn at graphicY(i)
  };
  struct Component {
    std::string cell;
    std::vector<Symbol> symbols;
  };

  explicit WorkloadGenerator(const Shape &shape);

  int getPinCount() const { return shape.components * shape.symbols * shape.pinsPerSymbol; }
  // Component n of the workload (0-based): its cell is "c<n>".
  Component makeComponent(int n) const;

  // Writes every component into root/c<n>/ and a catalog root/catalog.json; returns false with
  // a message in error on a failure. Existing files are overwritten.
  bool writeAll(const std::string &root, std::string &error) const;
  bool writeComponent(const Component &component, const std::string &dir,
                      std::string &error) const;
  static std::string symbolText(const Symbol &symbol);
  static std::string mapText(const Component &component);
  static std::string catalogText(const std::string &root, int components);
  // A name the shape determines, for a data directory that stays valid across runs.
  std::string getTag() const;

  // Lower-left of graphic i of a symbol; graphics sit left of the pins, one grid row each.
  static double graphicY(int i) { return static_cast<double>(i); }

 private:
  Shape shape;
};
