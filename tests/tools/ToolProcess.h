// Runs the built orvex executable as a subprocess with its standard output and error captured,
// on POSIX (fork and exec) and on Windows (CreateProcess, also under Wine).
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ScratchFiles.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// Starts a program, waits for it to end and returns its exit code with the text it wrote. The
// child writes to two files in the caller's scratch directory, and they are read back only after
// the wait, so large output cannot block the child on a full pipe. Standard input is the null
// device, so a child that reads it meets end of file at once. The files have fixed names and are
// truncated by each run, so runs that overlap need separate scratch directories.
struct ToolRun {
  // Stays -1 when the child could not be started or, on POSIX, when a signal ended it.
  int code = -1;
  std::string out;
  std::string err;
};

class ToolProcess {
 public:
  // env: variables to set for the child; an empty value unsets the variable.
  static ToolRun run(const std::string &program, const std::vector<std::string> &args,
                     const std::string &scratch,
                     const std::map<std::string, std::string> &env = {}) {
    const std::string outPath = scratch + "/stdout.txt";
    const std::string errPath = scratch + "/stderr.txt";
    ToolRun result;
#if defined(_WIN32)
    std::string commandLine = quote(program);
    for (const std::string &arg : args) commandLine += " " + quote(arg);
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE err = CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE in = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The child inherits this process's environment: change it around the start.
    std::map<std::string, std::pair<bool, std::string>> saved;
    for (const auto &entry : env) {
      char buffer[32768];
      const DWORD length = GetEnvironmentVariableA(entry.first.c_str(), buffer, sizeof buffer);
      const bool present = length > 0 && length < sizeof buffer;
      saved[entry.first] = {present, present ? std::string(buffer, length) : std::string()};
      SetEnvironmentVariableA(entry.first.c_str(),
                              entry.second.empty() ? nullptr : entry.second.c_str());
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
      WaitForSingleObject(process.hProcess, INFINITE);
      DWORD code = 0;
      GetExitCodeProcess(process.hProcess, &code);
      result.code = static_cast<int>(code);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
    for (const auto &entry : saved) {
      SetEnvironmentVariableA(entry.first.c_str(),
                              entry.second.first ? entry.second.second.c_str() : nullptr);
    }
    CloseHandle(out);
    CloseHandle(err);
    CloseHandle(in);
#else
    // Everything the child needs is made before the fork: a test process may have threads, and
    // memory taken between fork and exec can wait forever on a lock another thread held.
    std::vector<std::string> environment = environmentWith(env);
    std::vector<char *> envp;
    for (std::string &entry : environment) envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int in = open("/dev/null", O_RDONLY);
      dup2(out, 1);
      dup2(err, 2);
      dup2(in, 0);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
      result.code = WEXITSTATUS(status);
    }
#endif
    result.out = readText(outPath);
    result.err = readText(errPath);
    return result;
  }

#if !defined(_WIN32)
  // This process's environment with env's entries set, or removed where their value is empty.
  static std::vector<std::string> environmentWith(const std::map<std::string, std::string> &env) {
    std::vector<std::string> entries;
    for (char **entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      if (env.count(text.substr(0, text.find('='))) == 0) entries.push_back(text);
    }
    for (const auto &entry : env) {
      if (!entry.second.empty()) entries.push_back(entry.first + "=" + entry.second);
    }
    return entries;
  }
#endif

  // The lines of a run's output, without their line ends; a last line may lack its end.
  static std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      // "a\n\nb" gives "a", "" and "b", while "a\n" gives just "a": start then equals the size and
      // the loop ends.
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }

  static std::string readText(const std::string &path) {
    const std::string data = test_support::readFile(path);
    // Line ends as the tool means them, whatever the platform's console made of them.
    std::string clean;
    for (std::size_t i = 0; i < data.size(); ++i) {
      if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') continue;
      clean += data[i];
    }
    return clean;
  }

 private:
#if defined(_WIN32)
  // Quoting as the C runtime's command-line parser reads it back.
  static std::string quote(const std::string &arg) {
    // An empty argument needs quotes, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string quoted = "\"";
    int backslashes = 0;
    for (char c : arg) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      // Backslashes are special only before a quote: there each is doubled and one more escapes
      // the quote, so one backslash and a quote become three backslashes and a quote. Before other
      // characters they stay as they are.
      if (c == '"') quoted.append(static_cast<std::size_t>(backslashes * 2 + 1), '\\');
      else quoted.append(static_cast<std::size_t>(backslashes), '\\');
      backslashes = 0;
      quoted += c;
    }
    // Trailing backslashes are doubled so that the closing quote is not read as escaped.
    quoted.append(static_cast<std::size_t>(backslashes * 2), '\\');
    return quoted + "\"";
  }
#endif
};
