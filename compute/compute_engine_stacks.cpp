// The set-ups of the stacking operations (ops 1 to 11 and 43 to 46).

#include "compute/compute_engine.h"

void ComputeEngine::AddSize() {
  AddIntArg(device_->Width());
  AddIntArg(device_->Height());
}

void ComputeEngine::Finish() {
  Run();
  ClearArgs();
}

void ComputeEngine::RunZeroStack(std::int32_t op, std::int32_t id, bool withMask) {
  ComputeBuffer* out = GetBuffer(id, true);
  SetReadBack(true);
  SetOpId(op);
  AddFramesArg();
  AddBufferArg(out);
  if (withMask) AddMaskArg();
  AddSize();
  Finish();
}

void ComputeEngine::RunMotionStack(std::int32_t op, std::int32_t id, bool withCounts) {
  ComputeBuffer* out = GetBuffer(id, true);
  ComputeBuffer* counts = withCounts ? GetBuffer(6, true) : nullptr;
  PrepareMotion();
  SetReadBack(true);
  SetOpId(op);
  AddFramesArg();
  AddBufferArg(out);
  if (withCounts) AddBufferArg(counts);
  AddMaskArg();
  AddMotionArgs(*motionArrays_);
  AddSize();
  if (withCounts) AddIntArg(params_.regionMode);
  Finish();
}

void ComputeEngine::RunStackMedianZero(std::int32_t id) {
  RunZeroStack(2, id, true);
}
void ComputeEngine::RunStackMaxZero(std::int32_t id) {
  RunZeroStack(6, id, true);
}
void ComputeEngine::RunStackAvgZero(std::int32_t id) {
  RunZeroStack(8, id, true);
}
void ComputeEngine::RunStackSpreadZero(std::int32_t id) {
  RunZeroStack(10, id, false);
}
void ComputeEngine::RunStackSpread9Zero(std::int32_t id) {
  RunZeroStack(11, id, false);
}
void ComputeEngine::RunStackMedianMotion(std::int32_t id) {
  RunMotionStack(3, id, true);
}
void ComputeEngine::RunStackMaxMotion(std::int32_t id) {
  RunMotionStack(7, id, false);
}
void ComputeEngine::RunStackAvgMotion(std::int32_t id) {
  RunMotionStack(9, id, true);
}

void ComputeEngine::RunStackCountSpread() {
  ComputeBuffer* median = GetMedianBuffer();
  ComputeBuffer* spread = GetSpreadBuffer();
  ComputeBuffer* counts = GetBuffer(6, true);
  if (!motionArrays_) CreateMotionArrays();
  SetReadBack(false);
  SetOpId(1);
  AddFramesArg();
  AddBufferArg(median);
  AddBufferArg(spread);
  AddBufferArg(counts);
  AddMotionArgs(*motionArrays_);
  AddSize();
  AddShortArg(params_.countThreshold);
  Finish();
}

void ComputeEngine::RunStackMedianAbv(bool readBack, bool prepare) {
  RunStackMedianAbvSpread(-1, readBack, prepare);
}

// id -1 stands for op 4: no spread stack, output in buffer 7.
void ComputeEngine::RunStackMedianAbvSpread(std::int32_t id, bool readBack, bool prepare) {
  const bool spreadOp = id >= 0;
  ComputeBuffer* median = GetMedianBuffer();
  ComputeBuffer* spread = spreadOp ? GetSpreadBuffer() : nullptr;
  ComputeBuffer* out = GetBuffer(spreadOp ? id : 7, true);
  ComputeBuffer* counts = GetBuffer(6, true);
  if (prepare || !motionArrays_) PrepareMotion();
  SetReadBack(readBack);
  SetOpId(spreadOp ? 5 : 4);
  AddFramesArg();
  AddBufferArg(median);
  if (spreadOp) AddBufferArg(spread);
  AddBufferArg(out);
  AddBufferArg(counts);
  AddMaskArg();
  AddMotionArgs(*motionArrays_);
  AddSize();
  AddIntArg(params_.regionMode);
  AddShortArg(params_.saturationLevel);
  AddShortArg(params_.flag);
  Finish();
}

void ComputeEngine::RunKSigma(std::int32_t op, std::int32_t id, bool motion,
                              std::int32_t iterations, float k) {
  ComputeBuffer* out = GetBuffer(id, true);
  ComputeBuffer* counts = motion ? GetBuffer(6, true) : nullptr;
  if (motion) PrepareMotion();
  SetReadBack(true);
  SetOpId(op);
  AddFramesArg();
  AddBufferArg(out);
  if (motion) AddBufferArg(counts);
  AddMaskArg();
  if (motion) AddMotionArgs(*motionArrays_);
  AddSize();
  if (motion) AddIntArg(params_.regionMode);
  AddIntArg(iterations);
  AddFloatArg(k);
  Finish();
}

void ComputeEngine::RunStackKSigmaRegularZero(std::int32_t id, std::int32_t iterations, float k) {
  RunKSigma(43, id, false, iterations, k);
}
void ComputeEngine::RunStackKSigmaRegularMotion(std::int32_t id, std::int32_t iterations, float k) {
  RunKSigma(44, id, true, iterations, k);
}
void ComputeEngine::RunStackKSigmaMedianZero(std::int32_t id, std::int32_t iterations, float k) {
  RunKSigma(45, id, false, iterations, k);
}
void ComputeEngine::RunStackKSigmaMedianMotion(std::int32_t id, std::int32_t iterations, float k) {
  RunKSigma(46, id, true, iterations, k);
}
