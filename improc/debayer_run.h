#pragma once
// Run mode 17: every loaded colour mosaic debayered by one compute operation, its channels
// written as 16-bit FITS files into the run's output folder, the frames shared out over workers.

#include <cstdint>
#include <functional>
#include <string>

#include "improc/debayer_request.h"
#include "improc/debayer_settings.h"

class CSkyloomDlg;
class ComputeEngine;
class ImgFrame;

// A progress-log line; failure marks one that must reach a user who is not watching.
using DebayerLog = std::function<void(std::string line, bool failure)>;

// What one frame's operation needs besides the frame: the worker's engine over the set's device,
// the pattern code and the output size.
struct DebayerPass {
  ComputeEngine& engine;
  std::int32_t pattern;
  std::int32_t outputWidth, outputHeight;
};

// The settings of the next run: the file, then a command line's request, then a caller's.
DebayerSettings EffectiveDebayerSettings(const DebayerRequest& request,
                                         const DebayerCallerRequest* caller);

// Runs the operation of settings on the frame's pixels and saves its channels; an unknown method
// is logged and writes nothing. False when a channel could not be written.
bool Compute_Debayer(const DebayerSettings& settings, ImgFrame& frame, const DebayerPass& pass,
                     const DebayerLog& log);

// Over the run's frames; false when the run holds no frame or a file could not be written.
bool Debayer(CSkyloomDlg& main, const DebayerCallerRequest* caller = nullptr);
// The run thread's part of run mode 17: the run, then its end; a failed run ends as aborted.
void RunDebayerMode(CSkyloomDlg& main);
