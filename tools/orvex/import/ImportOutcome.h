// What became of one component of an import run.
#pragma once

#include <string>

struct ImportOutcome {
  // Unchanged: an update found its files as its cell was imported from, and left the cell.
  enum class Result { Imported, Failed, Skipped, Unchanged };
  Result result = Result::Imported;
  std::string reason;  // the first reason it failed or was skipped
  int messages = 0;    // messages shown for it
  // What its cell holds when it was imported.
  long symbols = 0;
  long pins = 0;
  long graphics = 0;
  long parts = 0;

  // "imported", "failed", "skipped", "unchanged"; fromName gives Failed for any other text.
  static const char *getResultName(Result result);
  static Result fromName(const std::string &name);
};
