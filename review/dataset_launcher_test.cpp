#include "review/dataset_launcher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MessageCase {
  const char* standardError;
  const char* reason;
};

// A run's standard error holds its log lines ("\n") and, last, the message it ended with, whose
// own lines are joined by "\r\n".
TEST(DatasetLauncherTest, TheReasonIsTheWholeLastMessage) {
  const MessageCase cases[] = {
      {"", ""},
      {" \r\n\n", ""},
      {"HandleCmdLine: Specified path is invalid\n", "HandleCmdLine: Specified path is invalid"},
      {"first\nsecond\nlast one\n\n", "last one"},
      {"BeginProcessing: Go to Settings -> Auto Run\n"
       "Error: Please specify Auto Run settings\r\nSettings -> Auto Run\n",
       "Error: Please specify Auto Run settings Settings -> Auto Run"},
      {"log\nError: one\r\n\r\n  two  \r\nthree", "Error: one two three"},
      {"only\r\nlines\r\n", "only lines"},
  };
  for (const MessageCase& c : cases)
    EXPECT_EQ(review::LastMessage(c.standardError), c.reason) << c.standardError;
}

}  // namespace
