// orvex import --jobs N: the components of a run shared out in order among N worker processes,
// each a copy of orvex with its own vendor binding (the vendor state is per process), importing
// its share into a library file of its own. The cells then take their places in the run's
// library in the order one process gives them, their texts as the workers wrote them, and the
// workers' messages are shown in component order: the saved file is the one a single process
// saves, and no worker's file is read back into a model.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ImportItem.h"
#include "ImportOutcome.h"
#include "InterruptCleanup.h"
#include "TqLibraryFile.h"

class KxStatus;
class LibraryStore;
class ToolContext;

class ParallelImport {
 public:
  ParallelImport() = default;
  // Removes the workers' files (the scratch directory <temp>/orvex-import-jobs.<pid>.<n>; one a
  // killed run left is removed by the next run that makes one).
  ~ParallelImport();
  ParallelImport(const ParallelImport &) = delete;
  ParallelImport &operator=(const ParallelImport &) = delete;

  // One outcome per item, in order. Each imported cell stands in the store's library as an empty
  // cell in its place; getCells() says where its text is in a worker's file, which stays until
  // this object goes. Throws ToolError when a worker cannot be started or its results read.
  std::vector<ImportOutcome> run(ToolContext &context, LibraryStore &store,
                                 const std::vector<ImportItem> &items, int jobs, bool strict);
  const TqLibraryFile::CellPlaces &getCells() const { return cells; }
  // For a library database: the workers' cells, copied from their databases into the store's
  // transaction in the order one process imports them. False with the host's reasons.
  bool copyCells(LibraryStore &store, KxStatus &status) const;
  // In a worker: imports the share its plan names and writes the library and the outcomes.
  static int runWorker(ToolContext &context, const std::string &planFile);

 private:
  struct Share;

  // The workers' shares, each with its plan written to the scratch directory.
  std::vector<Share> planShares(const std::vector<ImportItem> &items, std::size_t workers,
                                bool strict) const;
  // Starts a worker on each share and waits for them all; says how each ended.
  static std::vector<std::string> runWorkers(const ToolContext &context,
                                             const std::vector<Share> &shares);
  // Shows what the worker of share said and appends its outcomes; its cells take their places.
  void collectShare(LibraryStore &store, const std::vector<ImportItem> &items, const Share &share,
                    const std::string &howItEnded, std::vector<ImportOutcome> &outcomes);
  // Why a worker left no results: how it ended and, when it said nothing, whether the scratch
  // directory still takes a file (with its path and the system's reason when not).
  std::string describeMissingResults(std::size_t begin, std::size_t end,
                                     const std::string &results, const std::string &howItEnded,
                                     bool saidWhy) const;

  // A worker's imported cell into its database; a failed write fails the outcome.
  static void putCell(ToolContext &context, LibraryStore &store, const ImportItem &item,
                      ImportOutcome &outcome);

  std::unique_ptr<InterruptCleanup> interrupts;  // declared first: it goes after the directory
  std::string scratch;
  TqLibraryFile::CellPlaces cells;
  bool toDatabase = false;
  std::vector<std::pair<std::string, std::string>> databaseCells;  // cell, worker's database
};
