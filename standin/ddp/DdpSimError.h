// The failure a library operation throws; the entry point turns it into its status code and keeps
// the text as the status message, so no exception leaves the library.
#pragma once

#include <stdexcept>
#include <string>

class DdpSimError : public std::runtime_error {
 public:
  DdpSimError(int status, const std::string &message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};
