#include "KxFileInputStream.h"

#include <cerrno>
#include <cstring>

#include "KxMessage.h"
#include "KxStatus.h"

KxFileInputStream::KxFileInputStream(const char *filePath, int mode)
    : path(filePath), fileMode(mode), file(nullptr) {}

KxFileInputStream::~KxFileInputStream() { close(); }

KxStatus *KxFileInputStream::open(KxStatus *status) {
  close();
  // Binary, so that CR LF reaches readLine unchanged on every platform.
  file = path.isEmpty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (file == nullptr && status != nullptr) {
    const char *reason = path.isEmpty() ? "no file name" : std::strerror(errno);
    status->addMessage(new KxMessage("kx", "1", path.c_str(), reason));
    status->markFailure();
  }
  return status;
}

bool KxFileInputStream::readLine(KxString &line) {
  line.clear();
  if (file == nullptr) return false;
  char chunk[512];
  bool gotAny = false;
  while (std::fgets(chunk, sizeof chunk, file) != nullptr) {
    gotAny = true;
    line.append(chunk);
    if (line.endsWith("\n")) break;
  }
  if (!gotAny) return false;
  if (line.endsWith("\n")) line.erase(line.length() - 1);
  if (line.endsWith("\r")) line.erase(line.length() - 1);
  return true;
}

void KxFileInputStream::close() {
  if (file != nullptr) {
    std::fclose(file);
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
