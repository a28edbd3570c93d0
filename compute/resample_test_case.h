#pragma once
// The arguments of one resampling operation (ops 17 to 32), appended in the operation table's
// order, for the compute tests. Arrays stay with the case, which outlives the run.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "compute/compute_engine.h"
#include "compute/device_memory.h"
#include "imagemodel/pixel_interpolators.h"

struct ResampleCase {
  std::int32_t op = 17;
  std::int32_t w = 0, h = 0;
  // Registration.
  std::int32_t cx = 0, cy = 0;
  float shiftX = 0.0f, shiftY = 0.0f, cosine = 1.0f, sine = 0.0f;
  // Correction grid (ops 22 to 26) or coordinate grids (27 to 32; every frame's for 32).
  std::vector<float> gridX, gridY;
  std::int32_t gridColumns = 0, gridRows = 0, gridStep = 1;
  std::int32_t shiftFlag = 0;
  // Lanczos.
  std::vector<float> table;
  float ringing = 0.3f;
  // Drizzle.
  std::int32_t scale = 1, method = 0;
  float drop = 1.0f;
  std::vector<std::int32_t> flip, use;

  static std::int32_t Variant(std::int32_t op) { return (op - 17) % 5; }
  bool Lanczos() const { return op < 32 && Variant(op) >= 2; }

  // The table of the op's Lanczos order (none for the other variants).
  void PrepareTable() {
    table.clear();
    if (!Lanczos()) return;
    table.resize(kLanczosTableSize);
    BuildLanczosTable(table, Variant(op) + 1);
  }

  // Identity grids: node (i, j) reads position (j * step / scale, i * step / scale) + offset.
  void IdentityGrids(std::int32_t step, std::int32_t frames, float offset) {
    gridStep = step;
    gridColumns = scale * w / step + 1;
    gridRows = scale * h / step + 1;
    gridX.clear();
    gridY.clear();
    for (std::int32_t k = 0; k < frames; ++k)
      for (std::int32_t i = 0; i < gridRows; ++i)
        for (std::int32_t j = 0; j < gridColumns; ++j) {
          gridX.push_back(static_cast<float>(j * step) / scale + offset);
          gridY.push_back(static_cast<float>(i * step) / scale + offset);
        }
  }

  // Grids that turn every frame about the input's centre: node (i, j) reads the position
  // (j * step / scale, i * step / scale) turned by the angle of the given cosine and sine.
  void TurnedGrids(std::int32_t step, std::int32_t frames, double cosine, double sine) {
    IdentityGrids(step, frames, 0.0f);
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    for (std::size_t n = 0; n < gridX.size(); ++n) {
      const double u = gridX[n] - cx, v = gridY[n] - cy;
      gridX[n] = static_cast<float>(cx + cosine * u - sine * v);
      gridY[n] = static_cast<float>(cy + sine * u + cosine * v);
    }
  }

  void Append(ComputeEngine& e, ComputeBuffer* in, ComputeBuffer* out) const {
    const auto array = [&](const void* data, std::size_t bytes) { e.AddArrayArg(data, bytes); };
    e.SetOpId(op);
    e.SetReadBack(true);
    const auto floats = [&](const std::vector<float>& v) {
      array(v.data(), v.size() * sizeof(float));
    };
    if (op == 32) {
      e.AddFramesArg();
      e.AddBufferArg(out);
      e.AddIntArg(scale);
      e.AddIntArg(method);
      e.AddFloatArg(drop);
      array(flip.data(), flip.size() * sizeof(std::int32_t));
      array(use.data(), use.size() * sizeof(std::int32_t));
      floats(gridX);
      floats(gridY);
      e.AddIntArg(gridColumns);
      e.AddIntArg(gridRows);
      e.AddIntArg(gridStep);
      e.AddIntArg(w);
      e.AddIntArg(h);
      return;
    }
    e.AddBufferArg(in);
    e.AddBufferArg(out);
    if (op >= 27) {
      floats(table);
      floats(gridX);
      floats(gridY);
      e.AddIntArg(static_cast<std::int32_t>(table.size()));
      e.AddIntArg(gridColumns);
      e.AddIntArg(gridRows);
      e.AddIntArg(gridStep);
      e.AddIntArg(shiftFlag);
      e.AddFloatArg(ringing);
      e.AddIntArg(w);
      e.AddIntArg(h);
      return;
    }
    if (op >= 22) {
      floats(gridX);
      floats(gridY);
      e.AddIntArg(gridColumns);
      e.AddIntArg(gridRows);
      e.AddIntArg(gridStep);
    }
    e.AddIntArg(w);
    e.AddIntArg(h);
    e.AddIntArg(cx);
    e.AddIntArg(cy);
    e.AddFloatArg(shiftX);
    e.AddFloatArg(shiftY);
    e.AddFloatArg(cosine);
    e.AddFloatArg(sine);
    if (Lanczos()) {
      floats(table);
      e.AddIntArg(static_cast<std::int32_t>(table.size()));
      e.AddFloatArg(ringing);
    }
  }
};

// Runs the case with frame 0 of the engine's set as input; the output pixels (scale x the
// set's size for drizzle).
inline std::vector<std::uint16_t> RunResample(ComputeEngine& e, const ResampleCase& c) {
  constexpr std::int32_t kInput = 40, kOutput = 41;
  ComputeDevice& device = *e.Device();
  ComputeBuffer* in = e.SetBuffer(kInput, device.Frame(0));
  ComputeBuffer* out = e.GetClearedBuffer(kOutput);
  std::unique_ptr<ComputeBuffer> drizzled;
  if (c.op == 32) {
    drizzled = std::make_unique<ComputeBuffer>(c.scale * c.w, c.scale * c.h,
                                               std::span<const std::uint16_t>{});
    if (device.HasContext())
      drizzled->SetDeviceCopy(
          DeviceBuffer(CreateDeviceBuffer(device, drizzled->ByteSize(), drizzled->Data())));
    out = drizzled.get();
  }
  c.Append(e, in, out);
  e.Run();
  e.ClearArgs();
  auto p = out->Pixels();
  return {p.begin(), p.end()};
}
