// The jobs of the fault sweep, each run over a small fixture: read (the parser driver), import,
// export (the writer visitor over an imported cell), write (the symbol writer driven directly, as a
// host may), save, load and catalog (ToolFileSweepJobs.h adds the files of `import --jobs`).
// A job leaves what it produced as a list of facts, so that a run with an injected failure can be
// compared with a clean one.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "KxListOb.h"
#include "KxStatus.h"
#include "KxString.h"
#include "KxTableEx.h"
#include "OrvexParser.h"
#include "OrvexToDM.h"
#include "OrvexWriter.h"
#include "OrvexWriterVisitor.h"
#include "SweepRecorder.h"
#include "TestSupport.h"
#include "TqCell.h"
#include "TqLibDMPI.h"
#include "TqLibraryFile.h"

namespace sweep {

inline const std::string kData = std::string(ORVEX_TEST_DATA) + "/reliability";
inline const std::string kComponent = kData + "/sweep";
inline const char *const kCell = "sweep";
inline const char *const kLibrary = "LIB";

inline std::string scratchDir(const std::string &name) {
  const std::filesystem::path dir = std::filesystem::path(ORVEX_BUILD_DIR) / "scratch" / "reliability" / name;
  return dir.generic_string();
}

// Tells apart the directories of test processes that run at the same time.
inline std::string processTag() {
#if defined(_WIN32)
  return std::to_string(GetCurrentProcessId());
#else
  return std::to_string(getpid());
#endif
}

inline void freshDir(const std::string &dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  std::filesystem::create_directories(dir);
}

using test_support::readFile;
using test_support::writeFile;

// Every file under dir, relative path to content.
inline std::map<std::string, std::string> filesUnder(const std::string &dir) {
  std::map<std::string, std::string> files;
  std::error_code ignored;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (!it->is_regular_file()) continue;
    files[std::filesystem::relative(it->path(), dir).generic_string()] = readFile(it->path().string());
  }
  return files;
}

// What one run of a job left.
struct Outcome {
  KxStatus status;
  std::vector<std::string> facts;
  std::map<std::string, std::string> files;  // export and write: the output directory
  std::string hostLibrary;                    // import: the library made, as its host library file
};

class SweepJob {
 public:
  virtual ~SweepJob() {
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }
  virtual const char *name() const = 0;
  // Work done before the failure is armed.
  virtual void prepare() {}
  virtual void run(Outcome &out) = 0;
  // Files a job writes, in the order it writes them; empty for jobs that write none.
  virtual std::vector<std::string> writeOrder() const { return {}; }
  // Whether its files are written by the tool, through the sweep's own copy of the common unit,
  // rather than by the host through its copy.
  virtual bool writesThroughTheTool() const { return false; }
  // The clean run's files, laid out again before every later run as an older version (one more
  // line end), so that a run shows which files it rewrote and which it left alone.
  void keepCleanFiles(const std::map<std::string, std::string> &files) { cleanFiles = files; }

 protected:
  void layOutOlderFiles(const std::string &target) const {
    freshDir(target);
    for (const auto &file : cleanFiles) writeFile(target + "/" + file.first, file.second + "\n");
  }
  std::map<std::string, std::string> cleanFiles;
  std::string dir;  // output directory of a job that writes files
};

class ReadJob : public SweepJob {
 public:
  const char *name() const override { return "read"; }
  void run(Outcome &out) override {
    SweepRecorder parser(kComponent, kCell);
    parser.init(&out.status);
    parser.read(&out.status);
    parser.close(&out.status);
    out.facts = parser.log;
  }
};

// Facts of an imported library: the cell, its number of symbols and its part.
inline std::vector<std::string> libraryFacts(TqLibDMPI &dmpi) {
  std::vector<std::string> facts;
  if (!dmpi.setObjContext(TqLibDMPI::ContextLibrary, kLibrary)) return {"no library"};
  TqCell *cell = static_cast<TqCell *>(dmpi.getObjContext(TqLibDMPI::ContextCell, kCell));
  if (cell == nullptr) return {"no cell"};
  KxListOb symbols(false, false, false);
  cell->getSymbolList(symbols, 0);
  facts.push_back("symbols " + std::to_string(symbols.size()));
  dmpi.setObjContext(TqLibDMPI::ContextCell, kCell);
  facts.push_back(dmpi.getObjContext(TqLibDMPI::ContextPart, kCell) != nullptr ? "part" : "no part");
  return facts;
}

inline void importFixture(TqLibDMPI &dmpi, KxStatus &status) {
  KxString container(kComponent.c_str());
  KxString cell(kCell);
  KxString mapFile;
  KxString target(kLibrary);
  OrvexToDM importer(&container, &cell, &mapFile, &target, &dmpi, true);
  importer.init(&status);
  importer.read(&status);
  importer.close(&status);
}

class ImportJob : public SweepJob {
 public:
  const char *name() const override { return "import"; }
  void run(Outcome &out) override {
    TqLibDMPI dmpi;
    importFixture(dmpi, out.status);
    out.facts = libraryFacts(dmpi);
    const TqLibrary *library = dmpi.findLibrary(kLibrary);
    out.hostLibrary = library != nullptr ? TqLibraryFile::dump(*library).c_str() : "";
  }
};

// A job that writes what an import of the fixture made, into a directory laid out with older files.
class ImportedCellJob : public SweepJob {
 public:
  void prepare() override {
    dmpi = std::make_unique<TqLibDMPI>();
    KxStatus status;
    importFixture(*dmpi, status);
    layOutOlderFiles(dir);
  }

 protected:
  std::unique_ptr<TqLibDMPI> dmpi;
};

class ExportJob : public ImportedCellJob {
 public:
  ExportJob() { dir = scratchDir("sweep-export-" + processTag()); }
  const char *name() const override { return "export"; }
  void run(Outcome &out) override {
    KxString outputDir(dir.c_str());
    KxString library(kLibrary);
    KxString cell(kCell);
    KxString part(kCell);
    {
      OrvexWriterVisitor visitor(&outputDir, &library, &cell, &part, dmpi.get(), &out.status);
      visitor.write(&out.status);
    }
    out.files = filesUnder(dir);
    dmpi.reset();
  }
  std::vector<std::string> writeOrder() const override {
    return {"sweep/sweep.map", "sweep/a_body.sym.json", "sweep/b_gate.sym.json",
            "sweep/c_gate.sym.json"};
  }
};

// The host saving an imported library, as the tool does after an import: the host's own file
// write, which the sweep fails through the host's write faults.
class SaveJob : public ImportedCellJob {
 public:
  SaveJob() { dir = scratchDir("sweep-save-" + processTag()); }
  const char *name() const override { return "save"; }
  void run(Outcome &out) override {
    TqLibraryFile::save(*dmpi, kLibrary, (dir + "/lib.json").c_str(), &out.status);
    out.files = filesUnder(dir);
    dmpi.reset();
  }
  std::vector<std::string> writeOrder() const override { return {"lib.json"}; }
};

// The host loading a library file, as the tool does before an import into it: what it reads is
// the library file's bytes through the host's copy of the common unit.
class LoadJob : public SweepJob {
 public:
  LoadJob() { dir = scratchDir("sweep-load-" + processTag()); }
  const char *name() const override { return "load"; }
  void prepare() override {
    if (!std::filesystem::exists(dir + "/lib.json")) {
      freshDir(dir);
      TqLibDMPI imported;
      KxStatus status;
      importFixture(imported, status);
      TqLibraryFile::save(imported, kLibrary, (dir + "/lib.json").c_str(), &status);
    }
  }
  // The library loaded, as its dump; nothing when none was.
  void run(Outcome &out) override {
    TqLibDMPI dmpi;
    TqLibraryFile::load(dmpi, (dir + "/lib.json").c_str(), &out.status);
    const TqLibrary *library = dmpi.findLibrary(kLibrary);
    if (library != nullptr) out.facts.push_back(TqLibraryFile::dump(*library).c_str());
  }
};

// The symbol writer driven the way a host may drive it: every draw operation, pins and the three
// property targets, two symbols, stopping after a symbol that failed.
class WriteJob : public SweepJob {
 public:
  WriteJob() { dir = scratchDir("sweep-write-" + processTag()); }
  const char *name() const override { return "write"; }
  void prepare() override { layOutOlderFiles(dir); }
  void run(Outcome &out) override {
    {
      OrvexWriter writer(&out.status);
      if (writer.isDDPInitialized()) {
        const std::string component = dir + "/write";
        for (const char *symbol : {"first", "second"}) {
          writeSymbol(writer, component, symbol, out.status);
          if (!out.status.isSuccess(1)) break;
        }
      }
    }
    out.files = filesUnder(dir);
  }
  std::vector<std::string> writeOrder() const override {
    return {"write/first.sym.json", "write/second.sym.json"};
  }

 private:
  using Rec = OrvexDatatype;

  static void setText(char (&field)[Rec::TextSize], const char *text) {
    std::strncpy(field, text, Rec::TextSize - 1);
    field[Rec::TextSize - 1] = '\0';
  }
  static Rec::MgcDDPPropertyInfo property(const char *name, const char *value) {
    Rec::MgcDDPPropertyInfo p{};
    setText(p.name, name);
    setText(p.value, value);
    setText(p.fontName, "std");
    p.charHeight = 1.0;
    return p;
  }
  static void writeSymbol(OrvexWriter &writer, const std::string &component, const char *symbol,
                          KxStatus &status) {
    writer.initSymbolWrite(component.c_str(), symbol, "1[1]", 1.0, &status);
    writer.setOrigin(Rec::MgcDDPLocationT{0.0, 0.0}, &status);
    const Rec::MgcDDPPolylineInfo line{1, 0, 2};
    const Rec::MgcDDPPolygonInfo closed{1, 0, 3, 0, 0};
    writer.drawArc(Rec::MgcDDPArcInfo{1, 1, 2, 2, 3, 1, 2, 1}, line);
    writer.drawLine(Rec::MgcDDPLocationT{0, 0}, Rec::MgcDDPLocationT{4, 0}, line);
    Rec::MgcDDPPointInfo points{};
    points.numPoints = 3;
    points.points[1] = Rec::MgcDDPPoint{1, 1};
    points.points[2] = Rec::MgcDDPPoint{2, 0};
    writer.drawPolyLine(points, line);
    writer.drawPolygon(points, closed);
    Rec::MgcDDPRectInfo rect{};
    rect.x2 = 4;
    rect.y2 = 4;
    writer.drawRectangle(rect);
    Rec::MgcDDPTextInfo text{};
    setText(text.text, "&");
    setText(text.fontName, "std");
    text.charHeight = 1.0;
    writer.drawTextInfo(text);
    writer.drawDot(Rec::MgcDDPLocationT{4, 2}, Rec::MgcDDPDotInfoT{0, 0.5, 0});
    writer.drawCircle(Rec::MgcDDPCircleInfo{3, 3, 0.5}, closed);
    Rec::MgcDDPPinInfo pin{};
    pin.x = 0;
    pin.y = 2;
    writer.drawPin(pin, property("PIN", "A"));
    writer.setPinProp(property("PINTYPE", "IN"));
    writer.setSymPinProp(property("COMP", symbol));
    writer.setSymbolProp(property("REFDES", "U?"));
    writer.closeSymbolWrite(&status, true);
  }
};

class CatalogJob : public SweepJob {
 public:
  const char *name() const override { return "catalog"; }
  void run(Outcome &out) override {
    OrvexParser parser;
    KxTableEx table;
    const unsigned long askType = 0;
    const unsigned long option = 0;
    parser.readCatalog(&out.status, &table, KxString((kData + "/sweep.catalog.json").c_str()),
                       askType, option);
    out.facts = rowsOf(table);
  }
  // Every cell of every row the table holds, the written rows from the first one on (column 1, the
  // key, first), each row's cells joined by "|"; column 0 and rows 0 and 1 must stay empty.
  static std::vector<std::string> rowsOf(const KxTableEx &table) {
    std::vector<std::string> rows;
    for (int row = 0; row < table.getRowCount(); ++row) {
      std::string line;
      for (int column = 1; column < std::max(table.getColumnCount(), 5); ++column) {
        KxString text;
        table.getCellText(row, column, text);
        line += (column > 1 ? "|" : "") + std::string(text.c_str());
      }
      KxString first;
      table.getCellText(row, 0, first);
      if (!first.isEmpty()) line += "|column 0: " + std::string(first.c_str());
      if (row >= 2) {
        rows.push_back(line);
      } else if (line.find_first_not_of('|') != std::string::npos) {
        rows.push_back("row " + std::to_string(row) + ": " + line);
      }
    }
    return rows;
  }
};

}  // namespace sweep
