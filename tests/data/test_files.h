#pragma once
// Raw file access for the data tests, independent of the code under test.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>
#include <string>

#include "tests/support/files.h"

inline std::string ReadBytes(const std::string& path) { return ReadAll(path); }

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(WriteAll(path, bytes)) << path;
}

// Every name in dir, hidden ones included, sorted.
inline QStringList Listing(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

// Runs work in a child process whose files may not grow past limit bytes, as on a
// nearly full disk: writes beyond it fail. Returns what work returned.
inline bool WithFileSizeLimit(rlim_t limit, const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit lim{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    ::_exit(work() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) ADD_FAILURE() << "no child";
  EXPECT_TRUE(WIFEXITED(status));
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
