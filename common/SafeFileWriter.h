// Writes a file so that nothing is lost and nothing is written through a link: an exclusive
// temporary beside the target, every write and the close checked, flushed to disk (a scratch file
// excepted), then renamed over the target, keeping the replaced file's mode (and, where
// permitted, owner). A target that is no file (a device, a FIFO) is written as it is, never
// replaced; a directory there is refused.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class SafeFileWriter {
 public:
  // How a target that is a symbolic link is treated: written through to the file it names (a
  // library file the user keeps elsewhere), or replaced by a file of its own (an output name,
  // where a planted link must never be followed).
  enum class TargetLink { WriteThrough, Replace };
  // Whether the file must survive the machine: a kept file is synced to disk before and after
  // its rename; a scratch file lives only within the run that writes it (a worker's share of a
  // library, read back and removed by the same run) and is renamed into place unsynced, since
  // a crash loses the run and the file with it.
  enum class Lifetime { Kept, Scratch };

  explicit SafeFileWriter(const std::string &target, TargetLink link = TargetLink::Replace);
  ~SafeFileWriter();  // an uncommitted file is discarded: its temporary removed, the target kept
  SafeFileWriter(const SafeFileWriter &) = delete;
  SafeFileWriter &operator=(const SafeFileWriter &) = delete;

  // A file that does not exist yet is made for its owner alone (0600 on POSIX), not by the umask:
  // for files that are private however the user's umask is set. Before open().
  void makePrivate() { privateFile = true; }
  // Before commit().
  void makeScratch() { lifetime = Lifetime::Scratch; }

  // Creates the temporary; false with error() set. Removes stale temporaries of the same target
  // that no live process holds, as this process last listed the directory (TemporaryIndex: one
  // listing serves many writes into a directory, and a listing is made again in their course).
  // A device, FIFO or socket at the target (or at the end of a link
  // there) is opened itself instead, and written without temporary, sync or rename.
  bool open();
  bool write(const void *data, std::size_t size);
  bool write(const std::string &text) { return write(text.data(), text.size()); }
  // Appends size bytes of the file source from offset, as they stand there, a block at a time.
  // A source that cannot be read, or is shorter, fails with "cannot read <source>: <reason>".
  // The last source stays open for the next copy: the pieces of one file tend to come in a row.
  bool copyFrom(const std::string &source, unsigned long long offset, unsigned long long size);
  // Flushes, syncs, closes and renames over the target; false with error() set, the target then
  // as it was.
  bool commit();
  void discard();

  bool isOpen() const;
  bool failed() const { return !errorText.empty(); }
  // "cannot write <path>: <reason>", the first failure; empty while none.
  const std::string &error() const { return errorText; }
  // The operating system's reason of that failure alone, for messages that name the file apart
  // (for a source copyFrom could not read, "cannot read <source>: <reason>").
  const std::string &reason() const { return reasonText; }
  const std::string &getTarget() const { return target; }
  // Empty while writing a target that is no file.
  const std::string &getTemporary() const { return temporary; }
  // Whether open() found a device, FIFO or socket at the target and writes it as it is.
  bool writesInPlace() const { return inPlace; }

  // The whole of content as the file target, in one call; false with error set.
  static bool writeFile(const std::string &target, const std::string &content, std::string &error,
                        TargetLink link = TargetLink::Replace, Lifetime lifetime = Lifetime::Kept);
  // Whether name is one of the temporaries this writer makes.
  static bool isTemporaryName(const std::string &name);
  // Removes the temporaries of target left by processes that no longer run; returns how many.
  static int removeStaleTemporaries(const std::string &target);

 private:
  bool fail(const std::string &what, int code);
  bool failReading(const std::string &source, const std::string &reason);
  bool openCopySource(const std::string &source);
  // open() up to the file it renames over: the state of an earlier file cleared, the target's
  // name checked and, when written through, its links followed; false with error() set.
  bool findDestination();
  // open() of a file: the temporary <prefix><counter>, made exclusively; false with error() set.
  bool openTemporary(const std::string &prefix);
  // open() of a target that is no file: true when it is one (handled, error() set on failure),
  // false for a file or nothing, which the temporary replaces.
  bool openInPlace(bool &opened);
  void closeCopySource();

  std::string target;
  TargetLink link;
  std::string destination;  // the file renamed over: target, or the file a written-through link names
  std::string temporary;
  std::string errorText;
  std::string reasonText;
  long long handle;  // file descriptor or Windows handle; -1 while closed
  bool committed;
  bool privateFile;
  bool inPlace;
  Lifetime lifetime;
  std::FILE *copySource;
  std::string copySourcePath;
};
