#pragma once
// The main window's generic progress window as a worker drives it, by blocking sends: open with
// a range and caption for the object's life. Its Cancel button sets a flag the worker asks for.

#include <string>

class RunStatusPort;

class GenericProgress {
 public:
  // The message to the main window; its wParam is the command.
  static constexpr unsigned kMessage = 32802;
  enum Command {
    kOpen = 0,
    kRangeLow = 1,
    kRangeHigh = 2,
    kCaption = 3,
    kPosition = 4,
    kClose = 5
  };

  GenericProgress(const RunStatusPort& status, std::string caption, int high);
  ~GenericProgress();
  GenericProgress(const GenericProgress&) = delete;
  GenericProgress& operator=(const GenericProgress&) = delete;

  void SetPosition(int position) const;
  bool CancelRequested() const;

 private:
  void Send(int command, int value) const;
  const RunStatusPort& status_;
};
