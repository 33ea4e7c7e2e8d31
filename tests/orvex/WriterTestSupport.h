// Shared by the export tests: scratch directories, reading written files, building host cells
// through the data-model API, and running an export or an import.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "KxListOb.h"
#include "KxMessage.h"
#include "KxStatus.h"
#include "KxString.h"
#include "KxStringPair.h"
#include "OrvexToDM.h"
#include "OrvexWriterVisitor.h"
#include "TqCell.h"
#include "TqCommentText.h"
#include "TqDisplayAttrProperty.h"
#include "TqDisplayAttrSymbolPort.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"
#include "TqPort.h"
#include "TqProperty.h"
#include "TqSymbol.h"
#include "TestSupport.h"

namespace writer_support {

using nlohmann::json;

inline std::string scratchDir(const std::string &name) {
  return test_support::scratchDir("writer", name);
}

using test_support::readFile;

inline json readJson(const std::string &path) { return json::parse(readFile(path)); }

// Names of the files in dir, sorted.
using test_support::namesIn;

inline std::vector<std::string> messageNumbers(const KxStatus &status) {
  std::vector<std::string> numbers;
  for (int i = 0; i < status.getMessageCount(); ++i)
    numbers.push_back(status.getMessage(i)->getNumber().c_str());
  return numbers;
}

// The properties of a written pin or symbol, by name (the last of a name wins).
inline json propertyNamed(const json &properties, const std::string &name) {
  json found;
  for (const json &p : properties)
    if (p.value("name", "") == name) found = p;
  return found;
}

// Exports cell of library LIB with part (the map file's part) under out.
inline KxStatus *runExport(TqLibDMPI &dmpi, const std::string &out, const std::string &cell,
                           const std::string &part, KxStatus &status, const char *library = "LIB") {
  KxString outputDir(out.c_str());
  KxString libraryName(library);
  KxString cellName(cell.c_str());
  KxString partName(part.c_str());
  OrvexWriterVisitor visitor(&outputDir, &libraryName, &cellName, &partName, &dmpi, &status);
  return visitor.write(&status);
}

inline void runImport(TqLibDMPI &dmpi, const std::string &directory, const std::string &cell,
                      const char *library, KxStatus &status) {
  KxString container(directory.c_str());
  KxString cellName(cell.c_str());
  KxString mapFile;
  KxString target(library);
  OrvexToDM importer(&container, &cellName, &mapFile, &target, &dmpi, true);
  importer.init(&status);
  importer.read(&status);
  importer.close(&status);
}

// Empty boxes (a vendor text without a box) at zero wherever the move to the origin put them.
template <typename Boxed>
void clearEmptyBox(Boxed &boxed) {
  if (boxed.getBoxX1() == boxed.getBoxX2() && boxed.getBoxY1() == boxed.getBoxY2())
    boxed.setBox(0, 0, 0, 0);
}

inline void clearEmptyPropertyBoxes(TqDbObject &object) {
  for (int i = 0; i < object.getPropertyCount(); ++i) {
    TqDisplayAttrProperty *display = object.getPropertyAt(i)->getDisplayAttr();
    if (display != nullptr) clearEmptyBox(*display);
  }
}

// A cell of library LIB as a host library file, without what a second import of its export cannot
// give back (docs/export.md): the translation's move, the pin-type properties written afresh on
// every pin, and empty boxes (the import gives ports none and most texts none, the move to the
// origin shifts them). pinSpelling also drops the port's "PIN" property, the vendor's spelling of
// its name as read ("A[0:3]" and "~RD" come back "A(0:3)" and "_RD").
inline std::string comparable(TqLibDMPI &dmpi, const char *cellName, bool pinSpelling = false) {
  TqLibrary *library = dmpi.findLibrary("LIB");
  if (library == nullptr) return "<no library>";
  TqCell *cell = library->findCell(cellName);
  if (cell == nullptr) return "<no cell>";
  for (int i = 0; i < cell->getSymbolCount(); ++i) {
    TqSymbol *symbol = cell->getSymbolAt(i);
    symbol->removeProperty("KTR_MENTOR_SYM_XLATE_X");
    symbol->removeProperty("KTR_MENTOR_SYM_XLATE_Y");
    clearEmptyPropertyBoxes(*symbol);
    for (int g = 0; g < symbol->getGraphicCount(); ++g) {
      TqGraphic *graphic = symbol->getGraphicAt(g);
      if (graphic->isKindOf("TqCommentText")) clearEmptyBox(*static_cast<TqCommentText *>(graphic));
    }
    for (int p = 0; p < symbol->getPortCount(); ++p) {
      TqPort *port = symbol->getPortAt(p);
      port->removeProperty("PINTYPE");
      if (pinSpelling) port->removeProperty("PIN");
      port->getDisplayAttr()->setCorners(0, 0, 0, 0);
      clearEmptyPropertyBoxes(*port);
    }
  }
  return TqLibraryFile::dump(*library).c_str();
}

// Builds host objects the way the import does, through the object contexts.
class HostBuilder {
 public:
  explicit HostBuilder(TqLibDMPI &api, const char *library = "LIB") : dmpi(api), lib(library) {
    if (!dmpi.setObjContext(TqLibDMPI::ContextLibrary, lib)) {
      dmpi.addLibrary(lib);
      dmpi.setObjContext(TqLibDMPI::ContextLibrary, lib);
    }
  }
  void cell(const char *name) {
    cellName = name;
    dmpi.setObjContext(TqLibDMPI::ContextLibrary, lib);
    dmpi.addCell(name, nullptr);
    dmpi.setObjContext(TqLibDMPI::ContextCell, name);
  }
  void symbol(const char *name) {
    symbolName = name;
    dmpi.setObjContext(TqLibDMPI::ContextCell, cellName.c_str());
    dmpi.addSymbol(name, false, false, nullptr, 0);
    dmpi.setObjContext(TqLibDMPI::ContextSymbol, name);
  }
  // Makes an existing symbol the one the next additions go to.
  void select(const char *name) {
    symbolName = name;
    dmpi.setObjContext(TqLibDMPI::ContextCell, cellName.c_str());
    dmpi.setObjContext(TqLibDMPI::ContextSymbol, name);
  }
  void symbolProperty(const char *name, const char *value) {
    dmpi.setObjContext(TqLibDMPI::ContextSymbol, symbolName.c_str());
    dmpi.addProperty(name, value, nullptr, false);
  }
  void symbolDisplayProperty(const char *name, const char *value, int x, int y, int height,
                             int justification) {
    dmpi.setObjContext(TqLibDMPI::ContextSymbol, symbolName.c_str());
    dmpi.addDisplayProp(name, value, 0, 0, 0, 0, x, y, false, height, justification, 0, true, 0,
                        4, nullptr);
  }
  void line(int x1, int y1, int x2, int y2) {
    dmpi.setObjContext(TqLibDMPI::ContextSymbol, symbolName.c_str());
    dmpi.addLine(x1, y1, x2, y2, 0, 1, 0, 4, nullptr, false, nullptr, 0);
  }
  void rect(int x1, int y1, int x2, int y2) {
    dmpi.setObjContext(TqLibDMPI::ContextSymbol, symbolName.c_str());
    dmpi.addRect(x1, y1, x2, y2, 0, 1, 0, 4, nullptr, false, nullptr);
  }
  void text(const char *content, int x, int y, int height, int justification) {
    dmpi.setObjContext(TqLibDMPI::ContextSymbol, symbolName.c_str());
    dmpi.addText(content, 0, 0, 0, 0, x, y, 0.0, height, -1, 0, justification, 4, nullptr, false,
                 nullptr);
  }
  TqPort *port(const char *name, int x, int y, const char *pinType, int justification = 6) {
    dmpi.setObjContext(TqLibDMPI::ContextSymbol, symbolName.c_str());
    TqPort *added = dmpi.addSymbolPort(name, false, true, false, x, y, x, y, x + 5, y + 2, false,
                                       false, 0, 0, 0, 0, false, 20, justification, 0, 4, nullptr,
                                       0, pinType, nullptr);
    if (added != nullptr) dmpi.setObjContext(TqLibDMPI::ContextPort, added->getName()->c_str());
    return added;
  }
  void portProperty(const char *name, const char *value) {
    dmpi.addDisplayProp(name, value, 0, 0, 0, 0, 1, 2, false, 10, 0, 0, true, 0, 4, nullptr);
  }
  void part(const char *name) {
    partName = name;
    dmpi.setObjContext(TqLibDMPI::ContextCell, cellName.c_str());
    dmpi.addPartElec(name, nullptr, 0);
    dmpi.setObjContext(TqLibDMPI::ContextPart, name);
  }
  void portMap(int symbolIndex, const char *port, const char *pin, const char *group = nullptr) {
    dmpi.setObjContext(TqLibDMPI::ContextPart, partName.c_str());
    KxListOb properties(true, false, false);
    if (group != nullptr) properties.add(new KxStringPair("PIN_GROUP", group));
    dmpi.addPortMap(symbolIndex, port, pin, 0, false, false, true, 0, &properties, nullptr, 0,
                    nullptr);
  }
  void global(const char *signal, const char *pin) {
    dmpi.setObjContext(TqLibDMPI::ContextPart, partName.c_str());
    KxListOb pins(true, false, false);
    pins.add(new KxString(pin));
    dmpi.addGlobalPortMap(signal, &pins, 64, 1, nullptr, 0, false);
  }

 private:
  TqLibDMPI &dmpi;
  const char *lib;
  std::string cellName;
  std::string symbolName;
  std::string partName;
};

}  // namespace writer_support
