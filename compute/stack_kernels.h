#pragma once
// CPU bodies of the stacking operations, one per op id; each computes the job's own rows.

#include "compute/kernel_job.h"

void StackCount(const KernelJob& job);                // op 0
void StackCountSpread(const KernelJob& job);          // op 1
void StackMedianZero(const KernelJob& job);           // op 2
void StackMedianMotion(const KernelJob& job);         // op 3
void StackMedianAbv(const KernelJob& job);            // op 4
void StackMedianAbvSpread(const KernelJob& job);      // op 5
void StackMaxZero(const KernelJob& job);              // op 6
void StackMaxMotion(const KernelJob& job);            // op 7
void StackAvgZero(const KernelJob& job);              // op 8
void StackAvgMotion(const KernelJob& job);            // op 9
void StackSpreadZero(const KernelJob& job);           // op 10
void StackSpread9Zero(const KernelJob& job);          // op 11
void StackKSigmaRegularZero(const KernelJob& job);    // op 43
void StackKSigmaRegularMotion(const KernelJob& job);  // op 44
void StackKSigmaMedianZero(const KernelJob& job);     // op 45
void StackKSigmaMedianMotion(const KernelJob& job);   // op 46
