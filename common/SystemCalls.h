// The file system calls of the common unit (the safe write, the lock) and of the host's streams,
// made in one place so that a test can make any of them fail as the system would: the armed call
// answers the caller what the failing system call answers (its result, with errno or the Windows
// last error set), so that the callers' own checks are what a test exercises. Each module that
// links the common unit has its own faults; the host stand-in exports its copy to the tests
// (KxWriteFaults). Never armed outside tests.
#pragma once

#include <cstddef>
#include <cstdio>

#if defined(_WIN32)
// The users of this header use std::min and std::max.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/types.h>
#endif

class SystemCalls {
 public:
  // The calls a fault is armed at, each counted on its own.
  enum class Call {
    Open,
    Write,
    Fsync,
    Close,
    Rename,
    Unlink,
    RemoveDirectory,
    MakeDirectory,
    OpenForReading,
    Read
  };

  // The nth next call of its kind fails with code: an errno value, or on Windows a Windows error
  // code, but for the stdio calls (OpenForReading, Read), which take errno values everywhere. A
  // failing close still closes: the descriptor is gone, as with a real one.
  static void inject(Call call, int nth, int code);
  // The nth next write takes half its bytes, and the write after it fails with code: what a
  // file-size limit or a disk filling up does.
  static void injectShortWrite(int nth, int code);
  static void reset();
  // The calls of a kind made since the last reset.
  static int count(Call call);
  // For a caller that makes the call itself (the host database's file system): counts a call of
  // its kind and answers whether it must fail, with the armed code (a short write fails whole).
  static bool isFaulted(Call call, int &code);

#if defined(_WIN32)
  static HANDLE createFile(const char *path, DWORD access, DWORD share, DWORD disposition,
                           DWORD flags);
  static BOOL writeFile(HANDLE file, const void *data, DWORD size, DWORD *written);
  static BOOL flushFileBuffers(HANDLE file);
  static BOOL closeHandle(HANDLE file);
  static BOOL moveFileEx(const char *from, const char *to, DWORD flags);
  static BOOL deleteFile(const char *path);
  static BOOL removeDirectory(const char *path);
  static BOOL createDirectory(const char *path);
#else
  static int open(const char *path, int flags, mode_t mode = 0);
  static ssize_t write(int fd, const void *data, std::size_t size);
  static int fsync(int fd);
  static int close(int fd);
  static int rename(const char *from, const char *to);
  static int unlink(const char *path);
  static int rmdir(const char *path);
  static int mkdir(const char *path, mode_t mode);
#endif
  // The same on every platform: removes a file (unlink, DeleteFileA); false with errno or the
  // last error set.
  static bool removeFile(const char *path);
  // Removes an empty directory (rmdir, RemoveDirectoryA); false with errno or the last error set.
  static bool removeEmptyDirectory(const char *path);
  // Makes a directory for its owner alone (mkdir 0700, CreateDirectoryA); false with errno or the
  // last error set, EEXIST (ERROR_ALREADY_EXISTS) when something is at the name.
  static bool makePrivateDirectory(const char *path);

  // Files read through stdio. A failed read answers a short count, with readFailed true for that
  // file as std::ferror would be and errno set.
  static std::FILE *openForReading(const char *path);
  static std::size_t read(void *data, std::size_t size, std::FILE *file);
  static bool readFailed(std::FILE *file);
  static int closeReading(std::FILE *file);

  // Makes the rename before it durable with its directory, where the system allows it. Not armed
  // and not a failure: the file is already in place, under its name, when this runs.
  static void syncDirectory(const char *directory);
};
