// The path the bindings load a vendor library from, "<MGC_HOME>/lib/<file>", composed in the
// fixed-size buffers the loader has always used, so both bindings refuse the same values.
#pragma once

class OrvexVendorPath {
 public:
  // False when MGC_HOME is unset or empty, does not fit its buffer, or the path would be cut.
  bool compose(const char *dllFileName);

  // The composed path; only meaningful once compose said true.
  const char *c_str() const { return path_; }

 private:
  static constexpr int kPathSize = 260;
  char path_[kPathSize] = {};
};
