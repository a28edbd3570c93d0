#include "platform/message_box.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

struct BoxCase {
  unsigned flags;
  const char* caption;
  const char* text;
  const char* shownCaption;
  unsigned icon;
};

// The caption the requirements give stays unless a question would read "Error".
const BoxCase kBoxes[] = {
    {MB_YESNO, "Error", "Unable to find observatory with code 'Q99'\r\nWould you like to update?",
     "Varnu", MB_ICONQUESTION},
    {MB_YESNOCANCEL, "Error", "Save?", "Varnu", MB_ICONQUESTION},
    {MB_YESNO, "Warning", "Reset the current list of observations?", "Warning", MB_ICONQUESTION},
    {MB_YESNO, "Info", "CSV file saved OK\r\nWould you like to open it?", "Info", MB_ICONQUESTION},
    {MB_OK, "Error", "Please specify a path", "Error", MB_ICONERROR},
    {MB_OK, "clEnqueueReadBuffer: Error", "CL_OUT_OF_RESOURCES", "clEnqueueReadBuffer: Error",
     MB_ICONERROR},
    {MB_OK, "HandleCmdLine_SOHO", "Error: Expected [7] arguments; [3] were supplied.",
     "HandleCmdLine_SOHO", MB_ICONERROR},
    {MB_OK, "Warning", "Low memory", "Warning", MB_ICONWARNING},
    {MB_OK, "Info", "Coordinate file saved.", "Info", MB_ICONINFORMATION},
    {MB_OK, "Varnu", "Unable to get OpenCL device count", "Varnu", 0},
    {MB_OK | MB_ICONWARNING, "Error", "kept as asked", "Error", MB_ICONWARNING},
    {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, "Error", "Delete?", "Varnu", MB_ICONWARNING},
};

TEST(MessageBoxTest, QuestionsAndErrorsGetTheirCaptionAndIcon) {
  std::vector<MessageBoxRequest> seen;
  MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
    seen.push_back(r);
    return DefaultButton(r.flags);
  });
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.text);
    seen.clear();
    const int answer = MessageBox({}, c.text, c.caption, c.flags);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, c.shownCaption);
    EXPECT_EQ(seen[0].flags & MB_ICONMASK, c.icon);
    EXPECT_EQ(seen[0].flags & ~MB_ICONMASK, c.flags & ~MB_ICONMASK);
    EXPECT_EQ(seen[0].text, c.text);
    EXPECT_EQ(answer, DefaultButton(c.flags));
  }
  SetMessageBoxHandler(std::move(previous));
}

}  // namespace
