#pragma once
// Pieces of the python3-sgp4 and ERFA oracle scripts that the satellite tests share.

namespace sat_test {

inline constexpr char kOracleImports[] =
    "import sys, math\nimport numpy as np\nimport erfa\nfrom sgp4.api import Satrec, WGS72";

// rot3(a, v) turns v about z by a; unaberrate(p, jd) takes the annual aberration out of p.
inline constexpr char kOracleHelpers[] = R"(
def rot3(a, v):
    c, s = math.cos(a), math.sin(a)
    return np.array([c * v[0] + s * v[1], -s * v[0] + c * v[1], v[2]])
def unaberrate(p, jd):
    pvh, pvb = erfa.epv00(jd, 0.0)
    vel = pvb[1] * 0.005775518331436995
    s = np.linalg.norm(pvh[0])
    bm1 = math.sqrt(1 - np.dot(vel, vel))
    p = p / np.linalg.norm(p)
    q = p.copy()
    for _ in range(3):
        q = q - (erfa.ab(q, vel, s, bm1) - p)
    return q
)";

}  // namespace sat_test
