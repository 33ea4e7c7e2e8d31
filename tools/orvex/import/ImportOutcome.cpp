/*
 * Turns a component's result into the word shown for it and back again; failure is the answer for
 * whatever matches no other case.
 */
#include "ImportOutcome.h"

const char *ImportOutcome::getResultName(Result result) {
  switch (result) {
    case Result::Imported:
      return "imported";
    case Result::Skipped:
      return "skipped";
    case Result::Unchanged:
      return "unchanged";
    case Result::Failed:
      break;
  }
  return "failed";
}

ImportOutcome::Result ImportOutcome::fromName(const std::string &name) {
  if (name == "imported") return Result::Imported;
  if (name == "skipped") return Result::Skipped;
  if (name == "unchanged") return Result::Unchanged;
  return Result::Failed;
}
