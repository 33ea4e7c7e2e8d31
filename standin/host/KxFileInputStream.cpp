#include "KxFileInputStream.h"

#include <cerrno>
#include <cstring>

#include "KxMessage.h"
#include "KxStatus.h"
#include "SystemCalls.h"
#include "SystemError.h"

KxFileInputStream::KxFileInputStream(const char *filePath, int mode)
    : path(filePath),
      fileMode(mode),
      file(nullptr),
      reportTo(nullptr),
      buffer{},
      bufferStart(0),
      bufferEnd(0) {}

KxFileInputStream::~KxFileInputStream() { close(); }

KxStatus *KxFileInputStream::open(KxStatus *status) {
  close();
  // Binary, so that CR LF reaches readLine unchanged on every platform.
  file = path.isEmpty() ? nullptr : SystemCalls::openForReading(path.c_str());
  reportTo = file != nullptr ? status : nullptr;
  if (file == nullptr && status != nullptr) {
    const std::string reason =
        path.isEmpty() ? "no file name" : SystemError::reasonOfStdio(errno, path.c_str());
    status->addMessage(new KxMessage("kx", "1", path.c_str(), reason.c_str()));
    status->markFailure();
  }
  return status;
}

bool KxFileInputStream::readLine(KxString &line) {
  line.clear();
  if (file == nullptr) return false;
  // Read in blocks and split at LF ourselves: a NUL byte is text like any other and reaches the
  // caller, who decides what a line holding one means.
  bool gotAny = false;
  for (;;) {
    if (bufferStart == bufferEnd) {
      bufferStart = 0;
      bufferEnd = SystemCalls::read(buffer, sizeof buffer, file);
      if (bufferEnd == 0) {
        if (!SystemCalls::readFailed(file)) break;
        // Not even the line begun is delivered: it may be cut short.
        failReading(std::strerror(errno));
        line.clear();
        return false;
      }
    }
    gotAny = true;
    const char *from = buffer + bufferStart;
    const std::size_t available = bufferEnd - bufferStart;
    const void *end = std::memchr(from, '\n', available);
    const std::size_t taken =
        end != nullptr ? static_cast<std::size_t>(static_cast<const char *>(end) - from) : available;
    // Most lines lie whole in the block: they go into the line's room without a copy between.
    if (line.isEmpty()) {
      line.assign(from, static_cast<int>(taken));
    } else {
      line.append(KxString(from, static_cast<int>(taken)));
    }
    bufferStart += taken;
    if (end != nullptr) {
      ++bufferStart;
      break;
    }
  }
  if (!gotAny) return false;
  if (line.endsWith("\r")) line.erase(line.length() - 1);
  return true;
}

void KxFileInputStream::failReading(const char *reason) {
  // What follows in the file is not delivered: the caller must not take the lines read for all.
  if (reportTo != nullptr) {
    reportTo->addMessage(new KxMessage("kx", "4", path.c_str(), reason));
    reportTo->markFailure();
  }
  SystemCalls::closeReading(file);
  file = nullptr;
  reportTo = nullptr;
}

void KxFileInputStream::close() {
  reportTo = nullptr;
  bufferStart = 0;
  bufferEnd = 0;
  if (file != nullptr) {
    SystemCalls::closeReading(file);
    file = nullptr;
  }
}

KxString *KxFileInputStream::getClassName() const {
  static KxString name("KxFileInputStream");
  return &name;
}

bool KxFileInputStream::isKindOf(const char *className) const {
  return KxFileInputStream::getClassName()->equals(className) || KxObject::isKindOf(className);
}
