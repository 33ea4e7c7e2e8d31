#include "DumpJob.h"

#include <CLI/CLI.hpp>

#include "KxStatus.h"
#include "KxString.h"
#include "LibraryStore.h"
#include "SafeFileWriter.h"
#include "StandardOutput.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"
#include "TqLibraryStore.h"

DumpJob::DumpJob() : ToolJob("dump", "write a host library in its JSON form") {}

void DumpJob::addOptions(CLI::App &command) {
  command.add_option("--library", libraryPath, "host library database or file")
      ->required()
      ->type_name("DB|FILE");
  command.add_option("--name", libraryName, "library name (default: the library's)")
      ->type_name("LIB");
  addOutOption(command, outFile, "the JSON file, - for standard output (default)", true)
      ->type_name("FILE.json");
}

bool DumpJob::writeText(LibraryStore &store,
                        const std::function<bool(const std::string &)> &write) {
  KxStatus status;
  if (store.isDatabase()) {
    // The host has shown why on the message sink.
    return store.getDatabase().dump(write, &status);
  }
  // A library file is loaded whole already: its text is the one its save writes.
  const TqLibrary *library = store.getLibrary();
  const KxString text = TqLibraryFile::dump(*library);
  return write(std::string(text.c_str(), static_cast<std::size_t>(text.length())));
}

int DumpJob::run(ToolContext &context) const {
  // Only read: no lock, like list and export.
  LibraryStore store(libraryPath);
  store.openExisting(libraryName);
  const long cells = static_cast<long>(store.getCellNames().size());
  bool written = false;
  std::string reason;
  if (outFile.empty()) {
    written = writeText(store, [](const std::string &piece) {
      StandardOutput::write(piece);
      return true;
    });
  } else {
    ToolPaths::checkWritableFile(outFile);
    // Through the safe write a piece at a time: a library's text need not be held whole.
    SafeFileWriter writer(outFile);
    written = writer.open() && writeText(store, [&writer](const std::string &piece) {
                return writer.write(piece);
              }) && writer.commit();
    reason = writer.reason();
    if (!reason.empty()) context.reportFailure(reason);
  }
  const std::string where = outFile.empty() ? std::string("standard output") : outFile;
  context.printSummary("dump", ToolContext::count(cells, "cell", "cells") + ", " +
                                   context.messageCount() + "; library \"" + store.getName() +
                                   "\" of " + libraryPath +
                                   (written ? " written to " + where : ", " + where + " not written"));
  return written ? 0 : 1;
}
