#pragma once
// The read-outs' right ascension and declination texts as astropy writes them: a Python
// function sexagesimal(ra_deg, dec_deg) returning "hh mm ss.ss, +dd mm ss.s", for
// PythonOutput scripts.

#include <string>

namespace varnu::test {

inline const std::string kSkyTextImports =
    "import sys\nfrom astropy.coordinates import Angle\nimport astropy.units as u";

inline const std::string kSkyTextScript = R"(
def sexagesimal(ra_deg, dec_deg):
    ra = Angle(ra_deg % 360.0, u.deg).to_string(unit=u.hour, sep=' ', precision=2, pad=True)
    if ra.startswith('24'):
        ra = '00' + ra[2:]
    dec = Angle(dec_deg, u.deg).to_string(unit=u.deg, sep=' ', precision=1, pad=True,
                                          alwayssign=True)
    return '%s, %s' % (ra, dec)
)";

}  // namespace varnu::test
