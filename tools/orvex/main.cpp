// orvex: the command-line front end driving the four jobs on the bundled stand-ins.
#include "OrvexTool.h"

int main(int argc, char **argv) { return OrvexTool::run(argc, argv); }
