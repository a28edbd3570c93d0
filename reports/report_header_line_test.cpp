#include "reports/report_header_line.h"

#include <gtest/gtest.h>

namespace {

const char kHeader[] =
    "COD L01\r\n"
    "ACK MPCReport file updated 2026.03.04 01:02:03\r\n"
    "NUM 2\r\n"
    "NET Gaia DR2\r\n"
    "     K26A01B  C2026 03 04.21258 12 34 56.78 -12 34 56.7          18.5 G      L01\r\n";

TEST(ReportHeaderLineTest, AckThenAc2LeaveNumAc2AckAndDropTheOldAck) {
  const std::string once = SetHeaderLine(kHeader, "ACK ", "NEOCP");
  EXPECT_EQ(SetHeaderLine(once, "AC2 ", "me@x.org"),
            "COD L01\r\n"
            "NUM 2\r\n"
            "AC2 me@x.org\r\n"
            "ACK NEOCP\r\n"
            "NET Gaia DR2\r\n"
            "     K26A01B  C2026 03 04.21258 12 34 56.78 -12 34 56.7          18.5 G      L01\r\n");
}

TEST(ReportHeaderLineTest, Cases) {
  struct Case {
    const char* report;
    const char* key;
    const char* expected;
  } cases[] = {
      // the key matches in any case, before and after the NUM line
      {"ack old\r\nnum 1\r\nAck older\r\nX\r\n", "ACK ", "num 1\r\nACK v\r\nX\r\n"},
      // only the first NUM line gets the new line
      {"NUM 1\r\nNUM 2\r\n", "AC2 ", "NUM 1\r\nAC2 v\r\nNUM 2\r\n"},
      // no NUM line: removal only
      {"COD L01\r\nACK x\r\nNET y\r\n", "ACK ", "COD L01\r\nNET y\r\n"},
      // a line keeps its own line end, blank lines included
      {"NUM 1\n\r\nACK x\nEND", "ACK ", "NUM 1\n\r\nACK v\r\nEND"},
      // a last NUM line without its line end
      {"COD L01\r\nNUM 1", "ACK ", "COD L01\r\nNUM 1\r\nACK v\r\n"},
      // "ACKNOWLEDGE" does not begin with "ACK "
      {"ACKNOWLEDGE\r\nNUM 1\r\n", "ACK ", "ACKNOWLEDGE\r\nNUM 1\r\nACK v\r\n"},
      {"", "ACK ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    EXPECT_EQ(SetHeaderLine(c.report, c.key, "v"), c.expected);
  }
  // the line is part of a plain-ASCII report
  EXPECT_EQ(SetHeaderLine("NUM 1\r\n", "ACK ", "Merci \xC3\xA0 vous \xE2\x80\x94 J."),
            "NUM 1\r\nACK Merci a vous - J.\r\n");
}

}  // namespace
