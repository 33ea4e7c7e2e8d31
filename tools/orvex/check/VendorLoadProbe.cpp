#include "VendorLoadProbe.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "EnvironmentVariable.h"
#include "KxMessage.h"
#include "StandardError.h"
#include "WinLoader.h"

#if defined(_WIN32)
#include "SystemError.h"
#else
#include <dlfcn.h>
#endif

namespace {

// The bindings compose the path in a buffer of this size and refuse what does not fit.
constexpr std::size_t kBindingPathSize = 260;

// A home given relative to the working directory is shown as the file it names.
std::string shownPath(const std::string &path) {
  const std::filesystem::path given = std::filesystem::u8path(path);
  if (given.has_root_directory()) return path;
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(given, error);
  return error ? path : full.generic_u8string();
}

bool isLoadFailure(const KxMessage &message) {
  return message.getGroup().equals("qlx") && message.getNumber().equals("377");
}

}  // namespace

VendorLoadProbe::VendorLoadProbe() : next(KxMessageSink::install(this)) {}

VendorLoadProbe::~VendorLoadProbe() { KxMessageSink::install(next); }

std::string VendorLoadProbe::composePath(const std::string &fileName) {
  // Read as the bindings read it; a value too long for them is composed in full, and refused by
  // probe for its length.
  std::string home;
  if (!EnvironmentVariable::read("MGC_HOME", home) || home.empty()) return std::string();
  // A forward slash on every platform, as the bindings write it.
  return home + "/lib/" + fileName;
}

bool VendorLoadProbe::probe(const std::string &path, std::string &reason) {
  if (path.size() >= kBindingPathSize) {
    reason = "the path is longer than the " + std::to_string(kBindingPathSize - 1) +
             " characters the vendor bindings take";
    return false;
  }
  HMODULE module = LoadLibraryA(path.c_str());
  if (module != nullptr) {
    FreeLibrary(module);
    return true;
  }
#if defined(_WIN32)
  reason = SystemError::reasonOf(static_cast<int>(GetLastError()));
  // Some texts hold an insert for the file, which the message names already.
  const std::size_t insert = reason.find("%1");
  if (insert != std::string::npos) reason.replace(insert, 2, "the file");
#else
  const char *text = dlerror();
  reason = text != nullptr ? text : "the loader gave no reason";
  // The loader's text starts with the path, which the message names already.
  if (reason.compare(0, path.size() + 2, path + ": ") == 0) reason.erase(0, path.size() + 2);
#endif
  return false;
}

void VendorLoadProbe::show(const KxMessage &message) {
  const KxString *fileName = message.getArg(0);
  if (isLoadFailure(message) && fileName != nullptr && probed.insert(fileName->c_str()).second) {
    const std::string path = composePath(fileName->c_str());
    std::string reason;
    if (!path.empty() && !probe(path, reason)) {
      StandardError::line("orvex: cannot load " + shownPath(path) + ": " + reason);
    }
  }
  if (next != nullptr) {
    next->show(message);
  } else {
    KxMessageSink::show(message);
  }
}
