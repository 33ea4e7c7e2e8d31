// orvex import: adds components to a host library file. The components are the directories given
// (a library directory stands for the component directories it holds) or a catalog's entries.
// The file is saved only when every component imported cleanly; with --keep-going a component
// that fails is left out and the others are saved.
#pragma once

#include <string>
#include <vector>

#include "ImportItem.h"
#include "ImportOutcome.h"
#include "JsonRecords.h"
#include "LibraryStore.h"
#include "ToolJob.h"

class FindingPrinter;
class ParallelImport;
class ToolContext;

class ImportJob : public ToolJob {
 public:
  ImportJob();
  void addOptions(CLI::App &command) override;

  std::vector<std::string> components;
  std::string catalogFile;  // empty: the components given
  std::string libraryPath;
  std::string libraryName;  // empty: the file's library, else the file's stem
  std::string cell;         // empty: the component directory's name
  std::string mapFile;      // empty: <component>/<cell>.map
  bool noWait = false;      // a library file another orvex holds is refused at once
  bool keepGoing = false;   // a failed component is left out, the others saved
  bool strict = false;      // a component with a check error is refused
  bool update = false;      // a component whose files its cell came from is left as it is
  bool prune = false;       // a cell whose component directory is gone is deleted
  JsonRecords::Format format = JsonRecords::Format::Text;
  int jobs = 1;            // worker processes the components are shared among
  std::string workerPlan;  // set in a worker: the plan of its share (ParallelImport)

  // The exit code: 0 done, 1 an import failed (without --keep-going the file is left as it was).
  // Throws ToolError.
  int run(ToolContext &context) const override;

 private:
  // What the run's outcomes come to, for its summary, its document and the save.
  struct Tally {
    JsonRecords records{"import"};
    std::vector<std::string> cells;  // the cells imported, each once
    LibraryStore::Counts counts;     // of each cell's last import
    int failed = 0;
    int skipped = 0;
    int unchanged = 0;
    int pruned = 0;
    long workerMessages = 0;  // shown by the workers; this process counts its own
    std::string failures;     // a line per failed component with its first reason
    std::string summary;      // the summary line up to its message count
    bool librarySaved = false;
    std::string notSaved;  // why the library was not saved
  };

  std::vector<ImportItem> planItems(ToolContext &context) const;
  // Whether the items are shared out among worker processes (ParallelImport).
  bool isShared(const std::vector<ImportItem> &items) const;
  std::vector<ImportOutcome> importItems(ToolContext &context, LibraryStore &store,
                                         const std::vector<ImportItem> &items,
                                         FindingPrinter &findings, ParallelImport &parallel) const;
  // An imported cell goes into the store (a database's transaction); a cell it cannot take
  // turns its outcome into a failure.
  static void putImported(ToolContext &context, LibraryStore &store, const ImportItem &item,
                          ImportOutcome &outcome);
  std::string describeLibrary() const;
  // shared: the outcomes came from workers, whose messages this process did not count.
  Tally tallyOutcomes(const std::vector<ImportItem> &items,
                      const std::vector<ImportOutcome> &outcomes, bool shared) const;
  // With --update: each item whose files are those its cell came from gets an unchanged
  // outcome; changed receives the others, in order.
  void findUnchanged(LibraryStore &store, const std::vector<ImportItem> &items,
                     std::vector<ImportOutcome> &outcomes, std::vector<ImportItem> &changed) const;
  // With --update or --prune: names each cell whose component directory is gone, and with
  // --prune deletes it.
  void noteGoneCells(LibraryStore &store, Tally &tally) const;
  static nlohmann::ordered_json makeRecord(const ImportItem &item, const ImportOutcome &outcome);
  static std::string describeTally(const std::vector<ImportItem> &items, const Tally &tally);
  // A warning for each cell made whose file names would meet another cell's of the library
  // (CellFileNames): the export and render refuse such cells.
  static void warnOfMeetingNames(ToolContext &context, const LibraryStore &store,
                                 const std::vector<std::string> &made);
  // Saves the library unless a component failed without --keep-going, then finishes.
  int save(ToolContext &context, LibraryStore &store, const ParallelImport &parallel,
           FindingPrinter &findings, Tally &tally) const;
  // The document, the counted findings, the failures and the summary line; returns code.
  int finish(ToolContext &context, FindingPrinter &findings, Tally &tally, int code,
             const std::string &ending) const;
};
