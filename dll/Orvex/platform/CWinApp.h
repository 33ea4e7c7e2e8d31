// The application framework's base class of a module's application object.
#pragma once

class CWinApp {
 public:
  explicit CWinApp(const char *appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp &) = delete;
  CWinApp &operator=(const CWinApp &) = delete;

  const char *getAppName() const { return appName; }

 private:
  const char *appName;
};
