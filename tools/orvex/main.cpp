// orvex: the command-line front end driving the four jobs on the bundled stand-ins.
#include "OrvexTool.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

int main(int argc, char **argv) {
#if defined(_WIN32)
  // Reports and CSV on standard output keep their line ends, as in the files.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  return OrvexTool::run(argc, argv);
}
