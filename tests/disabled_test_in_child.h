#pragma once
// One disabled test of this test executable run in a process of its own, for a test that needs
// a fresh process (an environment read once at start, an engine not yet started).

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <string>

namespace varnu::test {

// Passes when the child ran the test (named Suite.DISABLED_Name) and it passed; else the output.
inline ::testing::AssertionResult PassesInAChild(const std::string& test, QProcessEnvironment env) {
  env.remove("GTEST_TOTAL_SHARDS");
  env.remove("GTEST_SHARD_INDEX");
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(
      QFile::symLinkTarget("/proc/self/exe"),
      {"--gtest_also_run_disabled_tests", QString::fromStdString("--gtest_filter=" + test)});
  if (!child.waitForFinished(120000))
    return ::testing::AssertionFailure() << test << " never ended";
  const std::string output = child.readAll().toStdString();
  if (child.exitCode() == 0 && output.find("[  PASSED  ] 1 test") != std::string::npos)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << output;
}

}  // namespace varnu::test
