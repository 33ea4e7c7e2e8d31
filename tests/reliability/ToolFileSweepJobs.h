// The files of the tool's jobs beyond one file each, as jobs of the fault sweep: those of `import
// --jobs` (a worker's plan, written by the tool; a worker's share of the library and the library
// put together from it, written by the host) and the export's removal of an earlier export's files.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ExportedComponent.h"
#include "KxMessage.h"
#include "SafeFileWriter.h"
#include "SweepJobs.h"
#include "ToolPaths.h"
#include "TqLibrary.h"
#include "WriteError.h"

namespace sweep {

// A worker of `import --jobs` saving its share of the library: a scratch file, renamed into place
// but not synced, whose cells' places the parent copies from.
class ScratchSaveJob : public ImportedCellJob {
 public:
  ScratchSaveJob() { dir = scratchDir("sweep-scratch-save-" + processTag()); }
  const char *name() const override { return "scratch_save"; }
  void run(Outcome &out) override {
    TqLibraryFile::CellPlaces placed;
    TqLibraryFile::save(*dmpi, kLibrary, (dir + "/worker.library.json").c_str(), &out.status,
                        &placed);
    for (const auto &place : placed)
      out.facts.push_back(place.first + " " + std::to_string(place.second.offset) + " " +
                          std::to_string(place.second.size));
    out.files = filesUnder(dir);
    dmpi.reset();
  }
  std::vector<std::string> writeOrder() const override { return {"worker.library.json"}; }
};

// The parent of `import --jobs` putting the library together: the cell's bytes copied from the
// file a worker saved, as they stand there.
class MergeSaveJob : public SweepJob {
 public:
  MergeSaveJob() {
    dir = scratchDir("sweep-merge-" + processTag());
    workerDir = scratchDir("sweep-merge-worker-" + processTag());
  }
  ~MergeSaveJob() override {
    std::error_code ignored;
    std::filesystem::remove_all(workerDir, ignored);
  }
  const char *name() const override { return "merge_save"; }
  void prepare() override {
    dmpi = std::make_unique<TqLibDMPI>();
    KxStatus status;
    importFixture(*dmpi, status);
    freshDir(workerDir);
    const std::string worker = workerDir + "/worker.library.json";
    copied.clear();
    TqLibraryFile::save(*dmpi, kLibrary, worker.c_str(), &status, &copied);
    for (auto &place : copied) place.second.path = worker;
    // What the parent holds of the cell: its name, the rest being in the worker's file.
    dmpi->findLibrary(kLibrary)->replaceCell(new TqCell(kCell));
    layOutOlderFiles(dir);
  }
  void run(Outcome &out) override {
    TqLibraryFile::save(*dmpi, kLibrary, (dir + "/lib.json").c_str(), &out.status, copied);
    out.files = filesUnder(dir);
    dmpi.reset();
  }
  std::vector<std::string> writeOrder() const override { return {"lib.json"}; }

 private:
  std::string workerDir;
  std::unique_ptr<TqLibDMPI> dmpi;
  TqLibraryFile::CellPlaces copied;
};

// The parent of `import --jobs` writing a worker's plan, as the tool does.
class PlanJob : public SweepJob {
 public:
  PlanJob() { dir = scratchDir("sweep-plan-" + processTag()); }
  const char *name() const override { return "plan"; }
  bool writesThroughTheTool() const override { return true; }
  void prepare() override { layOutOlderFiles(dir); }
  void run(Outcome &out) override {
    try {
      ToolPaths::writeScratchFile(
          dir + "/worker-0.plan.json",
          "{\"items\":[{\"cell\":\"sweep\",\"component\":\"" + kComponent + "\"}]}");
    } catch (const WriteError &error) {
      out.status.addMessage(new KxMessage("tool", "error", error.what()));
      out.status.markFailure();
    }
    out.files = filesUnder(dir);
  }
  std::vector<std::string> writeOrder() const override { return {"worker-0.plan.json"}; }
};

// After a whole export of a cell, the files of an earlier export the cell no longer has are
// removed, through the tool's (here the sweep's own) copy of the common unit; a file that cannot
// be removed fails the export, and what else the directory holds stays.
class CleanupJob : public SweepJob {
 public:
  CleanupJob() { dir = scratchDir("sweep-cleanup-" + processTag()); }
  const char *name() const override { return "cleanup"; }
  bool writesThroughTheTool() const override { return true; }
  void prepare() override {
    freshDir(dir);
    for (const char *file : {"kept.sym.json", "gone.map", "gone.sym.json", "notes.txt"})
      writeFile(dir + "/cell/" + file, file);
  }
  void run(Outcome &out) override {
    ExportedComponent component(dir, "cell");
    std::string error;
    if (!component.prepare(error) || !component.finish({"kept.sym.json"}, error)) {
      out.status.addMessage(new KxMessage("tool", "error", error.c_str()));
      out.status.markFailure();
    }
    out.facts = component.getRemoved();
    out.files = filesUnder(dir);
  }
};

#if !defined(_WIN32)
// An export into a component directory that is a link: the component is written into a directory
// of its own beside it, which then takes the link's place; a failure leaves the link as it was,
// and nothing beside it.
class RelinkJob : public SweepJob {
 public:
  RelinkJob() { dir = scratchDir("sweep-relink-" + processTag()); }
  const char *name() const override { return "relink"; }
  bool writesThroughTheTool() const override { return true; }
  void prepare() override {
    freshDir(dir);
    writeFile(dir + "/real/old.sym.json", "old");
    std::filesystem::create_directory_symlink("real", dir + "/cell");
  }
  void run(Outcome &out) override {
    {
      ExportedComponent component(dir, "cell");
      std::string error;
      bool ok = component.prepare(error);
      if (ok) {
        ok = SafeFileWriter::writeFile(component.getWrittenDir() + "/a.sym.json", "new", error);
      }
      ok = ok && component.finish({"a.sym.json"}, error);
      if (!ok) {
        out.status.addMessage(new KxMessage("tool", "error", error.c_str()));
        out.status.markFailure();
      }
    }
    out.facts.push_back(std::filesystem::is_symlink(dir + "/cell") ? "a link" : "a directory");
    out.files = filesUnder(dir);
  }
};
#endif

}  // namespace sweep
