#pragma once
// Run mode 17: every loaded colour mosaic debayered by one compute operation, its channels
// written as 16-bit FITS files into the run's output folder, the frames shared out over workers.

#include <cstdint>
#include <functional>
#include <string>

#include "imagemodel/img_frame_writer.h"
#include "improc/debayer_request.h"
#include "improc/debayer_settings.h"

class ComputeEngine;
class ImgFrame;
class RunFramesPort;
class RunStatusPort;

// A progress-log line; failure marks one that must reach a user who is not watching.
using DebayerLog = std::function<void(std::string line, bool failure)>;

// What one frame's operation needs besides the frame: the worker's engine over the set's device,
// the pattern code, the output size and how the channels are written.
struct DebayerPass {
  ComputeEngine& engine;
  std::int32_t pattern;
  std::int32_t outputWidth, outputHeight;
  FitsWriteOptions writeOptions;
};

// The settings of the next run: the file, then a command line's request, then a caller's.
DebayerSettings EffectiveDebayerSettings(const DebayerRequest& request,
                                         const DebayerCallerRequest* caller);

// Runs the operation of settings on the frame's pixels and saves its channels; an unknown method
// is logged and writes nothing. False when a channel could not be written.
bool Compute_Debayer(const DebayerSettings& settings, ImgFrame& frame, const DebayerPass& pass,
                     const DebayerLog& log);

// Over the run's frames; false when the run holds no frame or a file could not be written.
bool Debayer(const RunFramesPort& frames, const RunStatusPort& status,
             const DebayerRequest& request, const DebayerCallerRequest* caller = nullptr);
