#include "KxFileOutputStream.h"

#include <cerrno>
#include <cstring>

#include "KxMessage.h"
#include "KxStatus.h"

KxFileOutputStream::KxFileOutputStream(const char *filePath, int mode)
    : path(filePath), fileMode(mode), file(nullptr), writeFailed(false) {}

KxFileOutputStream::~KxFileOutputStream() { close(); }

KxStatus *KxFileOutputStream::open(KxStatus *status) {
  close();
  writeFailed = false;
  // Binary, so that a line ends in LF alone on Windows as well.
  const char *how = (fileMode & Append) != 0 ? "ab" : "wb";
  file = path.isEmpty() ? nullptr : std::fopen(path.c_str(), how);
  if (file == nullptr && status != nullptr) {
    const char *reason = path.isEmpty() ? "no file name" : std::strerror(errno);
    status->addMessage(new KxMessage("kx", "2", path.c_str(), reason));
    status->markFailure();
  }
  return status;
}

bool KxFileOutputStream::write(const char *text) {
  if (file == nullptr) return false;
  if (text == nullptr || *text == '\0') return true;
  size_t length = std::strlen(text);
  if (std::fwrite(text, 1, length, file) != length) {
    writeFailed = true;
    return false;
  }
  return true;
}

bool KxFileOutputStream::writeLine(const KxString &line) {
  if (file == nullptr) return false;
  size_t length = static_cast<size_t>(line.length());
  bool ok = std::fwrite(line.c_str(), 1, length, file) == length && std::fputc('\n', file) != EOF;
  if (!ok) writeFailed = true;
  return ok;
}

bool KxFileOutputStream::close() {
  if (file == nullptr) return !writeFailed;
  bool ok = std::fclose(file) == 0 && !writeFailed;
  file = nullptr;
  return ok;
}

KxString *KxFileOutputStream::getClassName() const {
  static KxString name("KxFileOutputStream");
  return &name;
}

bool KxFileOutputStream::isKindOf(const char *className) const {
  return KxFileOutputStream::getClassName()->equals(className) || KxObject::isKindOf(className);
}
