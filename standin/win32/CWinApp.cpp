/*
 * Construction records the given name; destruction has no code of its own.
 */
#include "CWinApp.h"

CWinApp::CWinApp(const char *name) : appName(name) {}

CWinApp::~CWinApp() = default;
