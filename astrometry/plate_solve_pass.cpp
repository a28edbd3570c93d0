#include "astrometry/plate_solve_pass.h"

#include "astrometry/plate_solve_state.h"

bool PlateSolve_RetrieveSolution(PlateSolveState& state, std::int32_t /*referenceIndex*/,
                                 bool& retry, double& /*plateScale*/) {
  // The online client fills this in; until then no image is solved.
  retry = false;
  state.solved = false;
  return false;
}
