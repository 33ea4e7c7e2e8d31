// What `orvex info` shows of a component before it is imported: the system's parser driver walks
// it, and this subclass keeps what it is handed: the symbols with their pins, and the map file's
// functions, port maps, power and no-connect pins, in the order the import would take them.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "OrvexParser.h"
#include "SymbolErrorFolding.h"

class KxStatus;

class ComponentInfo : public OrvexParser {
 public:
  struct Pin {
    std::string handle;
    std::optional<std::string> name;      // "PIN"; a pin without it is left out by the import
    std::optional<std::string> type;      // "PINTYPE"
    std::optional<std::string> portType;  // "KTR_MENTOR_SYM_PORT_TYPE", which the import prefers
    double x = 0;
    double y = 0;
  };
  struct Symbol {
    std::string name;  // the host name the import gives it, sym_1
    std::string vendorName;
    std::vector<Pin> pins;
  };
  struct Function {
    int number = 0;  // as the import counts: SYMBOL 0 is the one after the last
    long portMaps = 0;
  };
  struct PortMap {
    std::optional<int> function;  // none for a PIN line before any SYMBOL line
    std::string port;
    std::string pin;
    std::optional<std::string> group;
  };
  struct Power {
    std::string signal;
    std::string pin;
  };

  // component is the directory as the tool names it; its map file is <component>/<cell>.map.
  ComponentInfo(const std::string &component, const std::string &cell);

  // Reads the component through the driver; false when the read failed (the reasons are on
  // status, as the other jobs give them).
  bool collect(KxStatus &status);

  std::string toText() const;
  nlohmann::ordered_json toJson() const;

  const std::vector<Symbol> &getSymbols() const { return symbols; }
  long getPinCount() const;
  const std::vector<Function> &getFunctions() const { return functions; }
  const std::vector<PortMap> &getPortMaps() const { return portMaps; }
  const std::vector<Power> &getPower() const { return power; }
  const std::vector<std::string> &getNoConnect() const { return noConnect; }
  const std::vector<std::string> &getPinsets() const { return pinsets; }
  // Empty when the component has no map file.
  const std::string &getMapFile() const { return mapFileRead; }
  // Where each symbol's messages begin in the status of collect.
  const SymbolErrorFolding &getFolding() const { return folding; }

 protected:
  void processCell(const char *cellName) override;
  void processLibrary(TqLibrary *library) override;
  void processSymbol(const char *label, const char *mentorName) override;
  void processSymbolPin(OrvexDatatype::MgcDDPPinCompleteInfo &pin) override;
  void processMapFileStart() override;
  void processMapFileSymbolLine(KxString &line) override;
  void processMapFilePinLine(KxString &line) override;
  void processMapFilePinsetLine(KxString &line) override;
  void processMapFilePowerLine(KxString &line) override;

 private:
  std::string component;
  std::string cellName;
  std::string mapFile;
  std::string mapFileRead;
  std::vector<Symbol> symbols;
  std::vector<Function> functions;
  std::vector<PortMap> portMaps;
  std::vector<Power> power;
  std::vector<std::string> noConnect;
  std::vector<std::string> pinsets;
  std::optional<int> currentFunction;
  int lastFunction = 0;
  SymbolErrorFolding folding;
};
