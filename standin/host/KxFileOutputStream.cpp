#include "KxFileOutputStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "KxMessage.h"
#include "KxStatus.h"
#include "SafeFileWriter.h"
#include "SystemCalls.h"

namespace {
// Pending text is handed on once it reaches 65536 bytes, which keeps small writes cheap.
const std::size_t kBlock = 64 * 1024;
}

KxFileOutputStream::KxFileOutputStream(const char *filePath, int mode)
    : path(filePath), fileMode(mode), writer(nullptr) {}

// Destroying an open stream commits it too; call discard() first to give the output up.
KxFileOutputStream::~KxFileOutputStream() { close(); }

void KxFileOutputStream::fail(const std::string &reason) {
  // Only the first reason is kept, as later failures are often just its consequences.
  if (failure.isEmpty()) failure = KxString(reason.c_str(), static_cast<int>(reason.size()));
}

KxStatus *KxFileOutputStream::open(KxStatus *status) {
  discard();
  failure = KxString();
  if (path.isEmpty()) {
    fail("no file name");
  } else {
    // An output name is never followed through a link planted there.
    writer = new SafeFileWriter(path.c_str(), SafeFileWriter::TargetLink::Replace);
    if (!writer->open()) {
      fail(writer->reason());
      delete writer;
      writer = nullptr;
    } else if ((fileMode & Append) != 0 && !writer->writesInPlace()) {
      // The earlier content first, copied into the new file. A device or FIFO is appended to as
      // it is: reading it back would wait on this very writer, or never end.
      if (std::FILE *earlier = SystemCalls::openForReading(path.c_str())) {
        char block[65536];
        std::size_t count;
        while ((count = SystemCalls::read(block, sizeof block, earlier)) > 0)
          pending.append(block, count);
        if (SystemCalls::readFailed(earlier)) fail("the earlier content cannot be read");
        SystemCalls::closeReading(earlier);
      } else if (errno != ENOENT) {
        // Only a file that is not there has no earlier content: one that cannot be read is not
        // replaced by the lines alone.
        fail(std::string("the earlier content cannot be read: ") + std::strerror(errno));
      }
    }
  }
  if (writer == nullptr && status != nullptr) {
    status->addMessage(new KxMessage("kx", "2", path.c_str(), failure.c_str()));
    status->markFailure();
  }
  return status;
}

bool KxFileOutputStream::flush() {
  if (writer == nullptr || !failure.isEmpty()) return false;
  const bool ok = pending.empty() || writer->write(pending);
  pending.clear();
  if (!ok) fail(writer->reason());
  return ok;
}

bool KxFileOutputStream::write(const char *text) {
  if (writer == nullptr || !failure.isEmpty()) return false;
  if (text != nullptr) pending.append(text);
  // True may only mean that the text was buffered; the final result comes from close().
  return pending.size() < kBlock || flush();
}

bool KxFileOutputStream::writeLine(const KxString &line) {
  if (writer == nullptr || !failure.isEmpty()) return false;
  // The explicit length carries NUL bytes inside the line through to the file.
  pending.append(line.c_str(), static_cast<std::size_t>(line.length()));
  pending += '\n';
  return pending.size() < kBlock || flush();
}

bool KxFileOutputStream::close() {
  // A repeated close changes nothing and gives the earlier outcome again.
  if (writer == nullptr) return failure.isEmpty();
  // The commit is skipped when the flush fails, so incomplete output is not put in place.
  const bool ok = flush() && writer->commit();
  if (!ok) fail(writer->reason());
  delete writer;  // an uncommitted temporary goes with it
  writer = nullptr;
  return ok;
}

KxStatus *KxFileOutputStream::close(KxStatus *status) {
  // Remembered before closing, so that a failed open, already reported there, does not add a
  // second message.
  const bool wasOpen = writer != nullptr;
  if (!close() && wasOpen && status != nullptr) {
    status->addMessage(new KxMessage("kx", "3", path.c_str(), failure.c_str()));
    status->markFailure();
  }
  return status;
}

void KxFileOutputStream::discard() {
  delete writer;
  writer = nullptr;
  pending.clear();
}

KxString *KxFileOutputStream::getClassName() const {
  static KxString name("KxFileOutputStream");
  return &name;
}

bool KxFileOutputStream::isKindOf(const char *className) const {
  return KxFileOutputStream::getClassName()->equals(className) || KxObject::isKindOf(className);
}
