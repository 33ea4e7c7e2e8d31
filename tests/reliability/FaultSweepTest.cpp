// The fault sweep: every entry point of the two vendor libraries that the system calls is made to
// fail, at its first call and at a later one, in every job that calls it. The cases are made at
// start-up from the binding lists and from a clean run of each job, which tells which jobs call an
// entry point and how often; an entry point marked as called that no job calls fails the sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "CfpiEntryPointTable.h"
#include "CfpiSimControls.h"
#include "DdpEntryPointTable.h"
#include "DdpSimControls.h"
#include "FaultCodes.h"
#include "KxListOb.h"
#include "KxMessage.h"
#include "KxMessageSink.h"
#include "KxWriteFaults.h"
#include "Orvex.h"
#include "OrvexReader.h"
#include "QuietMessageSink.h"
#include "SweepJobs.h"
#include "SystemCalls.h"
#include "TestSupport.h"
#include "ToolFileSweepJobs.h"
#if defined(ORVEX_SWEEP_DATABASE)
#include "DatabaseSweepJob.h"
#endif

namespace {

using sweep::Outcome;
using sweep::SweepJob;

enum class Library { Ddp, Cfpi };

struct Entry {
  Library library;
  std::string name;
};

std::vector<Entry> calledEntries() {
  std::vector<Entry> entries;
#define SWEEP_DDP_ENTRY(use, result, name, params) \
  if (std::strcmp(#use, "CALLED") == 0) entries.push_back(Entry{Library::Ddp, #name});
  ORVEX_DDP_ENTRY_POINTS(SWEEP_DDP_ENTRY)
#undef SWEEP_DDP_ENTRY
#define SWEEP_CFPI_ENTRY(use, result, name, params) \
  if (std::strcmp(#use, "CALLED") == 0) entries.push_back(Entry{Library::Cfpi, #name});
  ORVEX_CFPI_ENTRY_POINTS(SWEEP_CFPI_ENTRY)
#undef SWEEP_CFPI_ENTRY
  return entries;
}

// What a failing call must leave, as the documents of the reader, the writer, the export and the
// catalog reader say.
enum class Expect {
  Reported,     // message 376 with the call's label, and the failure mark
  Marked,       // the failure mark, no message 376
  Unbound,      // the library does not bind: message 377 shown, the failure mark, nothing done
  EndsScan,     // taken as the end of a scan or an unknown kind of item: no message, no mark
  Transparent,  // its status is not looked at and nothing depends on it: the job's result is the clean one
  Unreported,   // its status is not looked at; what follows may fail in its own right
};

// Failures the reader cannot tell apart from a result: the platform declares no status for the end
// of a scan, so a failing step reads as the end, and an item whose kind cannot be had reads as one
// of no known kind. These cases end with less read and success; they are counted, not failed,
// until the platform can tell them apart (docs/reliability.md).
const std::set<std::string> kIndistinguishable = {"ddp__scan_next", "ddp__scan_next_graphical",
                                                  "ddp__reference_type", "ddp__get_graphic_type"};

// Reached only while another call's failure is being reported.
const std::set<std::string> kFailurePathOnly = {"ddp__get_status_message"};

struct Case {
  SweepJob *job;
  Entry entry;
  int nth;
  const Entry *provoker;  // armed at its first call too, for entries reached only on failure
  // A fault of the host's own file writes instead of a vendor call: at the nth write or commit.
  KxWriteFaults::Fault fileFault = KxWriteFaults::None;
};

const char *labelOf(const std::string &entry) {
  // The reader reports the extent under the name of the diagram call.
  return entry == "ddp__get_item_extent" ? "ddp__diagram_extent" : entry.c_str();
}

Expect expectationOf(const std::string &job, const Entry &entry) {
  const std::string &e = entry.name;
  if (entry.library == Library::Cfpi) {
    // An entry or property stepped over with the error set is still delivered, and the next
    // call clears the error before anyone looks.
    if (e == "CfItrNextEntry" || e == "CfItrNextProperty") return Expect::Transparent;
    return Expect::Marked;
  }
  if (e == "ddp__initialize") return Expect::Unbound;
  if (e == "ddp__terminate" || e == "ddp__error_handling" || e == "ddp__delete_point_info" ||
      e == "ddp__delete_string_array")
    return Expect::Transparent;
  if (e == "ddp__scan_next" || e == "ddp__scan_next_graphical" || e == "ddp__reference_type" ||
      e == "ddp__get_graphic_type")
    return Expect::EndsScan;
  if (e == "ddp__get_symbols_under_component" || e == "ddp__get_hard_path_name") return Expect::Marked;
  // The export sets the origin into a status of its own that it drops.
  if (e == "ddp__set_symbol_origin") return job == "export" ? Expect::Unreported : Expect::Reported;
  if (e.rfind("istr__", 0) == 0 || e.rfind("ddp__init_", 0) == 0 || kFailurePathOnly.count(e) != 0)
    return Expect::Unreported;
  return Expect::Reported;
}

constexpr int kInjected = 0x79500181;

struct Controls {
  DdpSimControls ddp;
  CfpiSimControls cfpi;
};
Controls *controls = nullptr;


int shown377() {
  int count = 0;
  const KxListOb &log = KxMessageSink::getLog();
  for (int i = 0; i < log.size(); ++i) {
    const KxMessage *message = static_cast<const KxMessage *>(log.at(i));
    if (message->getGroup() == "qlx" && message->getNumber() == "377") ++count;
  }
  return count;
}

std::vector<std::string> reports376(const KxStatus &status) {
  std::vector<std::string> texts;
  for (int i = 0; i < status.getMessageCount(); ++i) {
    const KxMessage *message = status.getMessage(i);
    if (message->getGroup() == "qlx" && message->getNumber() == "376")
      texts.push_back(message->getArg(0) != nullptr ? message->getArg(0)->c_str() : "");
  }
  return texts;
}

int reportsWithLabel(const KxStatus &status, const char *label) {
  int count = 0;
  const std::string needle = std::string(" from ") + label + " :: ";
  for (const std::string &text : reports376(status))
    if (text.find(needle) != std::string::npos) ++count;
  return count;
}

struct Arm {
  const Entry *entry;
  int nth;
};

// The system's codes the injected faults stand for.
const int kNoSpace = FaultCodes::NoSpace;
const int kTooLarge = FaultCodes::TooLarge;
const int kIoError = FaultCodes::IoError;
const int kDenied = FaultCodes::Denied;

// The file system calls the sweep fails, each at the first and at a later call of its kind: the
// host's through its test control, and those of the tool's code linked into the sweep through the
// sweep's own copy of the common unit, with the call and code the host's control uses.
const struct FileFault {
  KxWriteFaults::Fault fault;
  const char *name;
  SystemCalls::Call call;
  int code;
} kFileFaults[] = {
    {KxWriteFaults::OpenFails, "open_fails", SystemCalls::Call::Open, kDenied},
    {KxWriteFaults::ShortWrite, "short_write", SystemCalls::Call::Write, kTooLarge},
    {KxWriteFaults::DiskFull, "disk_full", SystemCalls::Call::Write, kNoSpace},
    {KxWriteFaults::FsyncFails, "fsync_fails", SystemCalls::Call::Fsync, kIoError},
    {KxWriteFaults::CloseFails, "close_fails", SystemCalls::Call::Close, kIoError},
    {KxWriteFaults::RenameFails, "rename_fails", SystemCalls::Call::Rename, kDenied},
    {KxWriteFaults::OpenReadFails, "open_read_fails", SystemCalls::Call::OpenForReading, EACCES},
    {KxWriteFaults::RemoveFails, "remove_fails", SystemCalls::Call::Unlink, kDenied},
    {KxWriteFaults::MakeDirectoryFails, "make_directory_fails", SystemCalls::Call::MakeDirectory,
     kDenied},
    {KxWriteFaults::ReadFails, "read_fails", SystemCalls::Call::Read, EIO},
};

const FileFault &fileFaultOf(KxWriteFaults::Fault fault) {
  for (const FileFault &known : kFileFaults)
    if (known.fault == fault) return known;
  return kFileFaults[0];
}

void resetFileFaults() {
  KxWriteFaults::reset();
  SystemCalls::reset();
}

void injectFileFault(const SweepJob &job, KxWriteFaults::Fault fault, int nth) {
  if (!job.writesThroughTheTool()) {
    KxWriteFaults::inject(fault, nth);
  } else if (fault == KxWriteFaults::ShortWrite) {
    SystemCalls::injectShortWrite(nth, fileFaultOf(fault).code);
  } else {
    SystemCalls::inject(fileFaultOf(fault).call, nth, fileFaultOf(fault).code);
  }
}

int fileCalls(const SweepJob &job, KxWriteFaults::Fault fault) {
  return job.writesThroughTheTool() ? SystemCalls::count(fileFaultOf(fault).call)
                                    : KxWriteFaults::callCount(fault);
}

struct HostArm {
  KxWriteFaults::Fault fault = KxWriteFaults::None;
  int nth = 0;
};

struct JobRun {
  std::unique_ptr<Outcome> outcome;
  int shown377 = 0;
  int shown = 0;  // messages shown on the host's sink
  std::map<std::string, int> calls;
  // The file system calls the job made, per fault kind.
  std::map<KxWriteFaults::Fault, int> fileCalls;
  // Vendor objects the job left held: those still held at its end and those the library's end
  // found held and freed, per kind ("ddp strings", "cfpi iterators", ...); "cfpi unended": objects
  // of a catalog library the job did not end.
  std::map<std::string, int> held;
};

const char *const kDdpKinds[] = {"symbols", "scans", "strings", "lists"};
const char *const kCfpiKinds[] = {"catalogs", "iterators"};

std::map<std::string, int> heldObjects() {
  std::map<std::string, int> held;
  for (const std::string kind : kDdpKinds) {
    held["ddp " + kind] = controls->ddp.liveObjects(kind.c_str()) +
                          controls->ddp.liveObjects((kind + "_at_terminate").c_str());
  }
  for (const std::string kind : kCfpiKinds) {
    held["cfpi " + kind] = controls->cfpi.liveObjects(kind.c_str()) +
                           controls->cfpi.liveObjects((kind + "_at_exit").c_str());
  }
  held["cfpi unended"] = controls->cfpi.liveObjects(nullptr);
  return held;
}

JobRun runJob(SweepJob &job, const std::vector<Arm> &arms, const std::vector<Entry> &entries,
              HostArm host = HostArm()) {
  job.prepare();
  resetFileFaults();
  if (host.fault != KxWriteFaults::None) injectFileFault(job, host.fault, host.nth);
  // Every job binds the symbol library itself, so that its calls are the same in every run.
  Orvex::unloadMentorDDP();
  controls->ddp.reset();
  controls->cfpi.reset();
  KxMessageSink::clearLog();
  for (const Arm &arm : arms) {
    if (arm.entry->library == Library::Ddp) {
      controls->ddp.fail(arm.entry->name.c_str(), kInjected, arm.nth);
    } else {
      controls->cfpi.fail(arm.entry->name.c_str(), arm.nth);
    }
  }
  JobRun run;
  run.outcome = std::make_unique<Outcome>();
  job.run(*run.outcome);
  // Before anything below ends the symbol library.
  run.held = heldObjects();
  run.shown377 = shown377();
  run.shown = KxMessageSink::getLog().size();
  for (const FileFault &kind : kFileFaults) run.fileCalls[kind.fault] = fileCalls(job, kind.fault);
  resetFileFaults();
  for (const Entry &entry : entries) {
    run.calls[entry.name] = entry.library == Library::Ddp ? controls->ddp.calls(entry.name.c_str())
                                                          : controls->cfpi.calls(entry.name.c_str());
  }
  controls->ddp.reset();
  controls->cfpi.reset();
  // A catalog library left started (its end failed) is ended here, so the next job starts afresh.
  if (controls->cfpi.liveObjects(nullptr) > 0 && controls->cfpi->CfPiExit != nullptr) controls->cfpi->CfPiExit(0);
  // A release that failed keeps the library's storage until its next end: bind once more and end.
  { OrvexReader settle; }
  Orvex::unloadMentorDDP();
  return run;
}

std::vector<std::unique_ptr<SweepJob>> jobs;
// How the cases ended: the clean run's result, a reported failure, or neither (a fault).
struct Endings {
  int clean = 0, reported = 0, known = 0, neither = 0;
} endings;
std::map<std::string, JobRun> cleanRuns;

// Symbols of a read log: the lines from each "symbol" line to the next, without the map lines.
std::vector<std::vector<std::string>> symbolsOf(const std::vector<std::string> &log) {
  std::vector<std::vector<std::string>> symbols;
  for (const std::string &line : log) {
    if (line.rfind("map", 0) == 0 || line.rfind("cell ", 0) == 0) continue;
    if (line.rfind("symbol ", 0) == 0) symbols.emplace_back();
    if (!symbols.empty()) symbols.back().push_back(line);
  }
  return symbols;
}

std::vector<std::string> mapLinesOf(const std::vector<std::string> &log) {
  std::vector<std::string> lines;
  for (const std::string &line : log)
    if (line.rfind("map", 0) == 0) lines.push_back(line);
  return lines;
}

void checkRead(const Outcome &clean, const Outcome &faulty, Expect expect, const std::string &entry) {
  if (expect == Expect::Unbound) {
    EXPECT_EQ(faulty.facts, std::vector<std::string>{"cell sweep"});
    return;
  }
  // The map file is read whatever happened to the symbols.
  EXPECT_EQ(mapLinesOf(faulty.facts), mapLinesOf(clean.facts));
  const auto cleanSymbols = symbolsOf(clean.facts);
  const auto faultySymbols = symbolsOf(faulty.facts);
  if (entry == "ddp__get_symbols_under_component") {
    EXPECT_TRUE(faultySymbols.empty());
    return;
  }
  if (expect != Expect::Reported) return;
  // Every symbol is still handed on; those before the failing one are whole and unchanged, every
  // one after it is cut short right after its start.
  ASSERT_EQ(faultySymbols.size(), cleanSymbols.size());
  std::size_t failing = 0;
  while (failing < faultySymbols.size() && faultySymbols[failing] == cleanSymbols[failing]) ++failing;
  ASSERT_LT(failing, faultySymbols.size()) << "the failure changed nothing";
  for (std::size_t i = failing; i < faultySymbols.size(); ++i) {
    EXPECT_EQ(faultySymbols[i].front(), cleanSymbols[i].front());
    if (i > failing) {
      EXPECT_EQ(faultySymbols[i].size(), 1u) << "symbol " << i + 1 << " was read on";
    }
  }
}

void checkImport(const Outcome &clean, const Outcome &faulty, Expect expect) {
  if (expect == Expect::Unbound) {
    EXPECT_EQ(faulty.facts, (std::vector<std::string>{"symbols 0", "no part"}));
    return;
  }
  ASSERT_EQ(faulty.facts.size(), 2u);
  EXPECT_EQ(faulty.facts[1], "part") << "the map file is imported whatever happened to the symbols";
  if (expect == Expect::Reported) {
    EXPECT_EQ(faulty.facts[0], clean.facts[0]);
  }
}

// Before the run the output directory holds an older version of every file (one more line end).
// A run that reports its failure may leave each file as it was or rewrite it as the clean run does,
// nothing else: no file written otherwise, none added (no temporary file left) and none lost.
// Files are written in order, and once one is left alone no later one is written.
void checkNothingHalfWritten(const SweepJob &job, const Outcome &clean, const Outcome &faulty) {
  std::vector<std::string> cleanNames, faultyNames;
  for (const auto &f : clean.files) cleanNames.push_back(f.first);
  for (const auto &f : faulty.files) faultyNames.push_back(f.first);
  ASSERT_EQ(faultyNames, cleanNames);
  bool stopped = false;
  for (const std::string &name : job.writeOrder()) {
    const std::string &now = faulty.files.at(name);
    const std::string &then = clean.files.at(name);
    if (now == then) {
      EXPECT_FALSE(stopped) << name << " was written after the job stopped";
    } else if (now == then + "\n") {
      stopped = true;
    } else {
      ADD_FAILURE() << name << " was written otherwise than in the clean run:\n" << now;
      stopped = true;
    }
  }
}

// With a reported failure the catalog's rows may be fewer or hold less, but no row is invented: the
// keys written are the catalog's, in its order; a failure before the first entry leaves the table
// untouched.
void checkCatalogRows(const Outcome &clean, const Outcome &faulty, const std::string &entry) {
  const std::set<std::string> nothingRead = {"ddp__initialize", "CfPiInit", "CfCatalogGetPathType",
                                             "CfCatalogOpen", "CfCatalogGetEntries"};
  if (nothingRead.count(entry) != 0) {
    EXPECT_TRUE(faulty.facts.empty());
    return;
  }
  ASSERT_LE(faulty.facts.size(), clean.facts.size());
  std::size_t next = 0;
  for (const std::string &row : faulty.facts) {
    const std::string key = row.substr(0, row.find('|'));
    while (next < clean.facts.size() && clean.facts[next].substr(0, clean.facts[next].find('|')) != key) ++next;
    EXPECT_LT(next, clean.facts.size()) << "row " << row << " is not the catalog's";
  }
}

// What a run changed of the clean run's outputs, for the failure text.
std::string differences(const Outcome &clean, const Outcome &faulty) {
  std::string text;
  if (faulty.facts != clean.facts) {
    std::size_t i = 0;
    while (i < clean.facts.size() && i < faulty.facts.size() && clean.facts[i] == faulty.facts[i]) ++i;
    text += "; results differ at " + std::to_string(i) + ": clean '" +
            (i < clean.facts.size() ? clean.facts[i] : "(none)") + "', now '" +
            (i < faulty.facts.size() ? faulty.facts[i] : "(none)") + "'";
  }
  for (const auto &file : clean.files) {
    const auto now = faulty.files.find(file.first);
    if (now == faulty.files.end()) {
      text += "; " + file.first + " is missing";
    } else if (now->second != file.second) {
      text += "; " + file.first + " differs";
    }
  }
  for (const auto &file : faulty.files)
    if (clean.files.count(file.first) == 0) text += "; " + file.first + " was added";
  if (faulty.hostLibrary != clean.hostLibrary) text += "; the host objects made differ";
  return text;
}

// A release the library refused leaves its object held, with what it holds (a symbol its scans and
// strings, a name array its names): those are the library's, not a leak.
int releaseRefused(const std::string &entry, const std::string &kind) {
  const int itsOwn = 1000;
  if ((entry == "ddp__delete_point_info" || entry == "ddp__delete_string_array") && kind == "ddp lists") return 1;
  if (entry == "ddp__delete_string_array" && kind == "ddp strings") return itsOwn;
  if (entry == "ddp__quit_symbol" && kind == "ddp symbols") return 1;
  if (entry == "ddp__quit_symbol" && (kind == "ddp scans" || kind == "ddp strings")) return itsOwn;
  if (entry == "istr__delete" && kind == "ddp strings") return 1;
  if (entry == "CfItrQuit" && kind == "cfpi iterators") return 1;
  return 0;
}

class SweepCase : public ::testing::Test {
 public:
  SweepCase(Case given, const std::vector<Entry> *all) : c(std::move(given)), entries(all) {}

  void TestBody() override {
    const std::string job = c.job->name();
    const bool fileCase = c.fileFault != KxWriteFaults::None;
    const Expect expect = fileCase ? Expect::Unreported : expectationOf(job, c.entry);
    std::vector<Arm> arms;
    if (!fileCase) arms.push_back(Arm{&c.entry, c.nth});
    if (c.provoker != nullptr) arms.push_back(Arm{c.provoker, 1});
    HostArm host;
    host.fault = c.fileFault;
    host.nth = c.nth;
    const JobRun run = runJob(*c.job, arms, *entries, host);
    const Outcome &faulty = *run.outcome;
    const JobRun &cleanRun = cleanRuns.at(job);
    const Outcome &clean = *cleanRun.outcome;
    SCOPED_TRACE(std::string(faulty.status.getMessageText().c_str()));

    if (fileCase) {
      ASSERT_GE(run.fileCalls.at(c.fileFault), c.nth) << "the armed call was never made";
      // A host write that fails is a failure the job must report.
      EXPECT_FALSE(faulty.status.isSuccess(1)) << "a failed file call reported as success";
    } else {
      ASSERT_GE(run.calls.at(c.entry.name), c.nth) << "the armed call was never made";
    }

    // Every case ends one of two ways: the clean run's outputs to the byte, with success and no
    // message, or a reported failure (the failure mark and a message) that leaves no output
    // half-written.
    const bool passes = faulty.status.isSuccess(1);
    const int messages = faulty.status.getMessageCount() + run.shown;
    const std::string changed = differences(clean, faulty);
    const bool same = changed.empty() && passes && messages == 0;
    const bool reported = !passes && messages > 0;
    if (same) ++endings.clean;
    if (reported) ++endings.reported;
    const bool known = !fileCase && kIndistinguishable.count(c.entry.name) != 0 &&
                       (job == "read" || job == "import");
    if (!same && !reported && known) ++endings.known;
    if (!same && !reported && !known) {
      ++endings.neither;
      ADD_FAILURE() << (passes ? "success" : "failure mark") << " with " << messages << " message(s)"
                    << (changed.empty() ? std::string(", outputs as in the clean run") : changed);
    }
    if (reported && fileCase) {
      if (!c.job->writeOrder().empty()) checkNothingHalfWritten(*c.job, clean, faulty);
#if defined(ORVEX_SWEEP_DATABASE)
      // The database is whole and holds the older cells or the new ones.
      if (job == "database") {
        const auto &older = static_cast<const sweep::DatabaseSaveJob &>(*c.job).getOlderFacts();
        ASSERT_FALSE(faulty.facts.empty());
        EXPECT_EQ(faulty.facts.front(), "ok|");
        EXPECT_TRUE(faulty.facts == older || faulty.facts == clean.facts)
            << "the database holds neither the older cells nor the new ones";
      }
#endif
      // A library file that cannot be read is not loaded in part.
      if (job == "load") {
        EXPECT_TRUE(faulty.facts.empty()) << "a library was loaded";
      }
      // The link stays a link to what it named, and nothing is left beside it.
      if (job == "relink") {
        EXPECT_EQ(faulty.facts, std::vector<std::string>{"a link"});
        EXPECT_EQ(faulty.files, (std::map<std::string, std::string>{{"real/old.sym.json", "old"}}));
      }
      // The user's file and the kept one stay; each earlier file is either said removed and gone,
      // or there still.
      if (job == "cleanup") {
        EXPECT_EQ(faulty.files.count("cell/notes.txt") + faulty.files.count("cell/kept.sym.json"),
                  2u);
        for (const std::string gone : {"gone.map", "gone.sym.json"}) {
          const bool said =
              std::find(faulty.facts.begin(), faulty.facts.end(), gone) != faulty.facts.end();
          EXPECT_NE(said, faulty.files.count("cell/" + gone) == 1) << gone;
        }
      }
    } else if (reported) {
      if (job == "read") checkRead(clean, faulty, expect, c.entry.name);
      if (job == "import") checkImport(clean, faulty, expect);
      if (job == "export" || job == "write") checkNothingHalfWritten(*c.job, clean, faulty);
      if (job == "catalog") checkCatalogRows(clean, faulty, c.entry.name);
    }

    // The call's own report, where the documents give it one.
    const char *label = labelOf(c.entry.name);
    if (expect == Expect::Reported) {
      EXPECT_EQ(reportsWithLabel(faulty.status, label), 1);
      EXPECT_FALSE(passes);
    }
    if (expect == Expect::Unbound) {
      EXPECT_FALSE(passes);
      EXPECT_EQ(run.shown377, 1);
    } else {
      EXPECT_EQ(run.shown377, 0);
    }
    if (expect == Expect::Transparent) {
      EXPECT_TRUE(same) << "its status is not looked at, so the job must not change";
    }
    if (c.provoker != nullptr) {
      // The failure that led here is still reported, with whatever text the library gave.
      EXPECT_EQ(reportsWithLabel(faulty.status, labelOf(c.provoker->name)), 1);
      EXPECT_FALSE(passes);
    }

    // No vendor object is left held that the clean run does not leave.
    for (const auto &kind : cleanRun.held) {
      if (kind.first == "cfpi unended") continue;
      EXPECT_LE(run.held.at(kind.first),
                kind.second + (fileCase ? 0 : releaseRefused(c.entry.name, kind.first)))
          << kind.first << " left held";
    }
    if (fileCase || c.entry.name != "CfPiExit") {
      EXPECT_EQ(run.held.at("cfpi unended"), 0) << "the catalog library was not ended";
    }
  }

 private:
  Case c;
  const std::vector<Entry> *entries;
};

template <typename Body>
class FunctionTest : public ::testing::Test {
 public:
  explicit FunctionTest(Body given) : body(std::move(given)) {}
  void TestBody() override { body(); }

 private:
  Body body;
};

template <typename Body>
void registerTest(const std::string &suite, const std::string &name, Body body) {
  ::testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [body]() -> ::testing::Test * { return new FunctionTest<Body>(body); });
}

void registerCase(const std::string &suite, const std::string &name, const Case &c,
                  const std::vector<Entry> *entries) {
  ::testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [c, entries]() -> ::testing::Test * { return new SweepCase(c, entries); });
}

}  // namespace

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QuietMessageSink sink(QuietMessageSink::Log::Kept);
  Controls owned;
  controls = &owned;
  static const std::vector<Entry> entries = calledEntries();

  if (!controls->ddp.loaded() || !controls->cfpi.loaded() || !controls->cfpi.hasControls()) {
    registerTest("FaultSweep", "StandInsLoad", [] { FAIL() << "the stand-in libraries cannot be loaded"; });
    return RUN_ALL_TESTS();
  }

  jobs.push_back(std::make_unique<sweep::ReadJob>());
  jobs.push_back(std::make_unique<sweep::ImportJob>());
  jobs.push_back(std::make_unique<sweep::ExportJob>());
  jobs.push_back(std::make_unique<sweep::WriteJob>());
  jobs.push_back(std::make_unique<sweep::SaveJob>());
  jobs.push_back(std::make_unique<sweep::LoadJob>());
  jobs.push_back(std::make_unique<sweep::ScratchSaveJob>());
  jobs.push_back(std::make_unique<sweep::MergeSaveJob>());
  jobs.push_back(std::make_unique<sweep::PlanJob>());
  jobs.push_back(std::make_unique<sweep::CleanupJob>());
#if !defined(_WIN32)
  jobs.push_back(std::make_unique<sweep::RelinkJob>());
#endif
  jobs.push_back(std::make_unique<sweep::CatalogJob>());
#if defined(ORVEX_SWEEP_DATABASE)
  jobs.push_back(std::make_unique<sweep::DatabaseSaveJob>());
#endif
  for (const auto &job : jobs) {
    JobRun run = runJob(*job, {}, entries);
    job->keepCleanFiles(run.outcome->files);
    cleanRuns.emplace(job->name(), std::move(run));
  }

  registerTest("FaultSweep", "CleanRunsSucceed", [] {
    for (const auto &job : jobs) {
      const Outcome &clean = *cleanRuns.at(job->name()).outcome;
      EXPECT_TRUE(clean.status.isSuccess(1)) << job->name() << ": " << clean.status.getMessageText().c_str();
      EXPECT_EQ(clean.status.getMessageCount(), 0) << job->name();
      EXPECT_FALSE(clean.facts.empty() && clean.files.empty()) << job->name() << " did nothing";
      EXPECT_EQ(cleanRuns.at(job->name()).held.at("cfpi unended"), 0) << job->name();
      std::string held;
      for (const auto &kind : cleanRuns.at(job->name()).held) held += " " + kind.first + "=" + std::to_string(kind.second);
      std::printf("clean %s: vendor objects left held:%s\n", job->name(), held.c_str());
    }
  });

  std::vector<std::string> uncalled;
  for (const Entry &entry : entries) {
    bool called = false;
    for (const auto &job : jobs) {
      const Entry *provoker = nullptr;
      int count = cleanRuns.at(job->name()).calls.at(entry.name);
      if (count == 0 && kFailurePathOnly.count(entry.name) != 0) {
        // Provoke the failure of the first reported call this job makes, and count again.
        for (const Entry &other : entries) {
          if (expectationOf(job->name(), other) == Expect::Reported &&
              cleanRuns.at(job->name()).calls.at(other.name) > 0) {
            provoker = &other;
            break;
          }
        }
        if (provoker == nullptr) continue;
        count = runJob(*job, {Arm{provoker, 1}}, entries).calls.at(entry.name);
      }
      if (count == 0) continue;
      called = true;
      const std::string suite = std::string("FaultSweep_") + job->name();
      registerCase(suite, entry.name + "_first", Case{job.get(), entry, 1, provoker}, &entries);
      if (count > 1) {
        registerCase(suite, entry.name + "_later", Case{job.get(), entry, count / 2 + 1, provoker},
                     &entries);
      }
    }
    if (!called) uncalled.push_back(entry.name);
  }
  // The host's own file system calls: each kind of failure at the first and at a later call of
  // its kind in every job that makes them.
  for (const auto &job : jobs) {
    const JobRun &clean = cleanRuns.at(job->name());
    for (const FileFault &host : kFileFaults) {
      const int count = clean.fileCalls.at(host.fault);
      if (count == 0) continue;
      const std::string suite = std::string("FaultSweep_files_") + job->name();
      Case first{job.get(), Entry{Library::Ddp, host.name}, 1, nullptr, host.fault};
      registerCase(suite, std::string(host.name) + "_first", first, &entries);
      if (count > 1) {
        Case later{job.get(), Entry{Library::Ddp, host.name}, count / 2 + 1, nullptr, host.fault};
        registerCase(suite, std::string(host.name) + "_later", later, &entries);
      }
    }
  }

  registerTest("FaultSweep", "EveryCalledEntryIsCalledByAJob", [uncalled] {
    std::string names;
    for (const std::string &name : uncalled) names += " " + name;
    EXPECT_TRUE(uncalled.empty()) << "marked as called, but no job calls:" << names;
  });

  const int result = RUN_ALL_TESTS();
  const int ran = endings.clean + endings.reported + endings.known + endings.neither;
  if (ran > 0) {
    std::printf("fault sweep: %d cases: %d ended as the clean run, %d with a reported failure, %d read less "
                "unreported (a failure the platform cannot tell), %d neither\n",
                ran, endings.clean, endings.reported, endings.known, endings.neither);
  }
  jobs.clear();
  cleanRuns.clear();
  return result;
}
