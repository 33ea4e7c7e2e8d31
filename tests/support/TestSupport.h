// What many tests need alike: scratch directories under the build, whole files read and written
// byte for byte, MGC_HOME set or unset, the messages of a status and of the log.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "KxListOb.h"
#include "KxMessage.h"
#include "KxMessageSink.h"
#include "KxStatus.h"
#include "KxString.h"
#include "ScratchFiles.h"
#include "WinLoader.h"

namespace test_support {

// Sets MGC_HOME to value; null unsets it.
inline void setHome(const char *value) {
#if defined(_WIN32)
  SetEnvironmentVariableA("MGC_HOME", value);
#else
  if (value != nullptr) {
    setenv("MGC_HOME", value, 1);
  } else {
    unsetenv("MGC_HOME");
  }
#endif
}

// The messages of a status, in order, as "NUMBER ARG1|ARG2|ARG3" (an absent argument empty).
inline std::vector<std::string> messagesWithArgs(const KxStatus &status) {
  std::vector<std::string> out;
  for (int i = 0; i < status.getMessageCount(); ++i) {
    const KxMessage *message = status.getMessage(i);
    std::string text = message->getNumber().c_str();
    for (int a = 0; a < 3; ++a) {
      const KxString *arg = message->getArg(a);
      text += (a == 0 ? " " : "|") + std::string(arg != nullptr ? arg->c_str() : "");
    }
    out.push_back(text);
  }
  return out;
}

// Messages "qlx" 377 shown since the last clear whose argument is fileName.
inline int shown377(const char *fileName) {
  int count = 0;
  const KxListOb &log = KxMessageSink::getLog();
  for (int i = 0; i < log.size(); ++i) {
    const KxMessage *message = static_cast<const KxMessage *>(log.at(i));
    if (message->getGroup() == "qlx" && message->getNumber() == "377" &&
        message->getArg(0) != nullptr && *message->getArg(0) == fileName) {
      ++count;
    }
  }
  return count;
}

}  // namespace test_support
