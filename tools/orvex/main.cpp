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
  // Both streams in binary: reports and CSV on standard output keep their line ends, as in the
  // files, and messages end in LF as the data does, so that a script reading both, or the two
  // merged, sees one line end on every platform.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#else
  // A write past a file-size limit then fails with EFBIG, which the safe write reports and undoes,
  // instead of the signal ending the run with its temporary left behind. The --jobs workers are
  // orvex too and do the same.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  return OrvexTool::run(argc, argv);
}
