#include "ParallelImport.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "ComponentImport.h"
#include "DirectoryFiles.h"
#include "FindingPrinter.h"
#include "ImportSource.h"
#include "InterruptCleanup.h"
#include "KxConfig.h"
#include "KxStatus.h"
#include "KxString.h"
#include "LibraryStore.h"
#include "SafeFileWriter.h"
#include "ScratchDirectory.h"
#include "StandardError.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"
#include "TqCell.h"
#include "TqGraphic.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"
#include "WorkerProcess.h"
#include "WorkerProgress.h"

using json = nlohmann::json;

namespace {

// The worker's library: no name a user's library could have in the run's data model, which
// holds the run's library and each worker's at once.
std::string workerLibraryName(int worker) { return ".orvex-worker-" + std::to_string(worker); }

// The global options a worker must run under to import as this process does.
std::vector<std::string> workerOptions(const ToolContext &context) {
  std::vector<std::string> args{"-q"};
  if (context.isVerbose()) args.push_back("--verbose");
  args.push_back("--grid");
  args.push_back(std::to_string(TqGraphic::getGridSize()));
  if (const KxConfig *version = KxConfig::getRoot()->findPath("KOBA_CONFIG/MENTOR/VERSION")) {
    if (!version->getValue().isEmpty()) {
      args.push_back("--ddp-version");
      args.push_back(version->getValue().c_str());
    }
  }
  return args;
}

// One outcome of a worker's results, as it wrote it.
ImportOutcome readOutcome(const json &result) {
  ImportOutcome outcome;
  outcome.result = ImportOutcome::fromName(result.value("status", std::string()));
  outcome.reason = result.value("reason", std::string());
  outcome.messages = result.value("messages", 0);
  outcome.symbols = result.value("symbols", 0L);
  outcome.pins = result.value("pins", 0L);
  outcome.graphics = result.value("graphics", 0L);
  outcome.parts = result.value("parts", 0L);
  return outcome;
}

}  // namespace

// A worker's part of the items, [begin, end), and its files in the scratch directory.
struct ParallelImport::Share {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string plan;
  std::string library;
  std::string results;
  std::string output;
  std::string errors;
};

ParallelImport::~ParallelImport() {
  if (scratch.empty()) return;
  std::string ignored;
  DirectoryFiles::removeTree(scratch, ignored);
}

std::vector<ImportOutcome> ParallelImport::run(ToolContext &context, LibraryStore &store,
                                               const std::vector<ImportItem> &items, int jobs,
                                               bool strict) {
  const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(jobs), items.size());
  // Watched from before the scratch directory is made until it is removed.
  interrupts = std::make_unique<InterruptCleanup>();
  scratch = ToolPaths::makeTemporaryDir("orvex-import-jobs");
  interrupts->setScratch(scratch);

  toDatabase = store.isDatabase();
  const std::vector<Share> shares = planShares(items, workers, strict);
  const std::vector<std::string> ends = runWorkers(context, shares);
  std::vector<ImportOutcome> outcomes;
  for (std::size_t w = 0; w < workers; ++w) {
    collectShare(store, items, shares[w], ends[w], outcomes);
  }
  return outcomes;
}

std::vector<ParallelImport::Share> ParallelImport::planShares(const std::vector<ImportItem> &items,
                                                              std::size_t workers,
                                                              bool strict) const {
  // Contiguous shares in order, so that the workers' messages one after the other are in
  // component order.
  std::vector<Share> shares(workers);
  for (std::size_t w = 0; w < workers; ++w) {
    Share &share = shares[w];
    share.begin = items.size() * w / workers;
    share.end = items.size() * (w + 1) / workers;
    const std::string stem = scratch + "/worker-" + std::to_string(w);
    share.plan = stem + ".plan.json";
    // A worker writes the form of the run's library: a database's cells are then copied as
    // they are encoded, a file's as the bytes of their text.
    share.library = stem + (toDatabase ? ".library.db" : ".library.json");
    share.results = stem + ".results.json";
    share.output = stem + ".out";
    share.errors = stem + ".err";
    json plan;
    plan["library"] = workerLibraryName(static_cast<int>(w));
    plan["library_file"] = share.library;
    plan["results_file"] = share.results;
    plan["strict"] = strict;
    plan["parent"] = ScratchDirectory::currentProcess();
    plan["items"] = json::array();
    for (std::size_t i = share.begin; i < share.end; ++i) {
      plan["items"].push_back({{"component", items[i].component},
                               {"cell", items[i].cell},
                               {"map", items[i].mapFile},
                               {"source", items[i].source}});
    }
    ToolPaths::writeScratchFile(share.plan, plan.dump());
    // Made through the safe write like every file of the run (a failure names the file and
    // the reason); the worker's output and error are then opened on them.
    ToolPaths::writeScratchFile(share.output, "");
    ToolPaths::writeScratchFile(share.errors, "");
  }
  return shares;
}

std::vector<std::string> ParallelImport::runWorkers(const ToolContext &context,
                                                    const std::vector<Share> &shares) {
  std::vector<std::string> ends(shares.size());
  std::vector<std::unique_ptr<WorkerProcess>> running;
  for (const Share &share : shares) {
    std::vector<std::string> args = workerOptions(context);
    for (const char *arg : {"import", "--library"}) args.push_back(arg);
    args.push_back(share.library);
    args.push_back("--worker-plan");
    args.push_back(share.plan);
    running.push_back(std::make_unique<WorkerProcess>(args, share.output, share.errors));
  }
  std::vector<std::string> outputs;
  for (const Share &share : shares) outputs.push_back(share.output);
  WorkerProgress::waitAll(running, outputs, static_cast<int>(shares.back().end),
                          !context.isQuiet());
  for (std::size_t w = 0; w < shares.size(); ++w) ends[w] = running[w]->describeEnd();
  return ends;
}

void ParallelImport::collectShare(LibraryStore &store, const std::vector<ImportItem> &items,
                                  const Share &share, const std::string &howItEnded,
                                  std::vector<ImportOutcome> &outcomes) {
  // A worker's standard error is a text stream: on Windows its lines end in CR LF, which
  // this one's text stream would write as CR CR LF.
  std::string messages = ToolPaths::readFile(share.errors);
  messages.erase(std::remove(messages.begin(), messages.end(), '\r'), messages.end());
  if (!messages.empty()) {
    StandardError::write(messages);
  }
  if (!ToolPaths::isFile(share.results)) {
    throw ToolError(describeMissingResults(share.begin, share.end, share.results, howItEnded,
                                           !messages.empty()));
  }
  json results;
  try {
    results = json::parse(ToolPaths::readFile(share.results));
  } catch (const json::exception &error) {
    throw ToolError("cannot read " + share.results + ": " + error.what());
  }
  const json shareOutcomes = results.value("outcomes", json());
  if (!shareOutcomes.is_array() || shareOutcomes.size() != share.end - share.begin) {
    throw ToolError("cannot read " + share.results + ": not one outcome per component");
  }
  // Where each cell the worker saved stands in its file.
  TqLibraryFile::CellPlaces written;
  const json places = results.value("cells", json::object());
  for (auto place = places.begin(); place != places.end(); ++place) {
    written[place.key()] = {share.library, place.value().at(0).get<unsigned long long>(),
                            place.value().at(1).get<unsigned long long>()};
  }
  for (std::size_t i = share.begin; i < share.end; ++i) {
    ImportOutcome outcome = readOutcome(shareOutcomes[i - share.begin]);
    if (outcome.result == ImportOutcome::Result::Imported) {
      // A cell imported twice is in the worker's file once, as its last import left it; it
      // takes its place in the order at its first import, as in one process.
      const auto place = written.find(items[i].cell);
      if (toDatabase && place != written.end()) {
        databaseCells.emplace_back(items[i].cell, share.library);
      } else if (place != written.end()) {
        store.getLibrary()->replaceCell(new TqCell(items[i].cell.c_str()));
        cells[items[i].cell] = place->second;
        written.erase(place);
      } else if (cells.count(items[i].cell) == 0) {
        outcome.result = ImportOutcome::Result::Failed;
        outcome.reason = "the worker's library file lacks the cell";
      }
    }
    outcomes.push_back(std::move(outcome));
  }
}

std::string ParallelImport::describeMissingResults(std::size_t begin, std::size_t end,
                                                   const std::string &results,
                                                   const std::string &howItEnded,
                                                   bool saidWhy) const {
  std::string text = "the worker for components " + std::to_string(begin + 1) + " to " +
                     std::to_string(end) + " ended without its results " + results + ": " +
                     howItEnded;
  if (saidWhy) return text + "; its messages above say why";
  // A worker that could not say why may have met a scratch directory that takes no more.
  std::string error;
  const std::string probe = scratch + "/probe";
  if (!SafeFileWriter::writeFile(probe, "probe", error, SafeFileWriter::TargetLink::Replace,
                                 SafeFileWriter::Lifetime::Scratch)) {
    return text + "; the scratch directory takes no file: " + error;
  }
  std::string ignored;
  DirectoryFiles::removeFile(probe, ignored);
  return text + ", without a message";
}

void ParallelImport::putCell(ToolContext &context, LibraryStore &store, const ImportItem &item,
                             ImportOutcome &outcome) {
  KxStatus status;
  if (store.putCell(item.cell, ImportSource::describe(item), status)) return;
  context.getMessages().showStatus(status);
  outcome.result = ImportOutcome::Result::Failed;
  outcome.reason = ToolContext::getFirstMessage(status);
}

bool ParallelImport::copyCells(LibraryStore &store, KxStatus &status) const {
  // A worker's cells in a run of the items' order, copied together from its database.
  std::size_t begin = 0;
  while (begin < databaseCells.size()) {
    std::size_t end = begin;
    std::vector<std::string> names;
    while (end < databaseCells.size() && databaseCells[end].second == databaseCells[begin].second) {
      names.push_back(databaseCells[end++].first);
    }
    if (!store.copyCells(databaseCells[begin].second, names, status)) return false;
    begin = end;
  }
  return true;
}

int ParallelImport::runWorker(ToolContext &context, const std::string &planFile) {
  json plan;
  try {
    plan = json::parse(ToolPaths::readFile(planFile));
  } catch (const json::exception &error) {
    throw ToolError("cannot read " + planFile + ": " + error.what());
  }
  // A worker whose parent is gone has nobody to read its results.
  if (!WorkerProcess::endWithParent(plan.value("parent", 0UL))) return 1;
  LibraryStore store(plan.at("library_file").get<std::string>());
  if (store.isDatabase()) {
    store.lock(true);
    store.openOrCreate(plan.at("library").get<std::string>());
  } else {
    store.createInMemory(plan.at("library").get<std::string>());
  }
  const std::string scratchLibrary = ComponentImport::makeScratchName(store, ".orvex-import");
  const bool strict = plan.value("strict", false);
  json results = json::array();
  FindingPrinter findings;
  for (const json &entry : plan.at("items")) {
    const ImportItem item{entry.at("component").get<std::string>(),
                          entry.at("cell").get<std::string>(), entry.at("map").get<std::string>(),
                          entry.at("source").get<std::string>()};
    ImportOutcome outcome =
        ComponentImport::importItem(context, findings, store, scratchLibrary, item, strict);
    if (outcome.result == ImportOutcome::Result::Imported) putCell(context, store, item, outcome);
    WorkerProgress::tellOneDone();
    results.push_back({{"status", ImportOutcome::getResultName(outcome.result)},
                       {"reason", outcome.reason},
                       {"messages", outcome.messages},
                       {"symbols", outcome.symbols},
                       {"pins", outcome.pins},
                       {"graphics", outcome.graphics},
                       {"parts", outcome.parts}});
  }
  findings.showCounted();
  KxStatus status;
  TqLibraryFile::CellPlaces placed;
  const bool saved = store.save(status, &placed);
  context.getMessages().showStatus(status);
  if (!saved) return 1;
  json places = json::object();
  for (const auto &place : placed) places[place.first] = {place.second.offset, place.second.size};
  for (const json &entry : plan.at("items")) {
    if (store.isDatabase()) places[entry.at("cell").get<std::string>()] = {0, 0};
  }
  ToolPaths::writeScratchFile(plan.at("results_file").get<std::string>(),
                                 json{{"outcomes", results}, {"cells", places}}.dump());
  store.keepModelAtExit();
  return 0;
}
