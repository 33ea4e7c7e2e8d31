// orvex: the command-line front end driving the four jobs on the bundled stand-ins.
#include "OrvexTool.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#else
#include <csignal>
#endif

int main(int argc, char **argv) {
#if defined(_WIN32)
  // Reports and CSV on standard output keep their line ends, as in the files.
  _setmode(_fileno(stdout), _O_BINARY);
#else
  // A write past a file-size limit then fails with EFBIG, which the safe write reports and undoes,
  // instead of the signal ending the run with its temporary left behind. The --jobs workers are
  // orvex too and do the same.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  return OrvexTool::run(argc, argv);
}
