#pragma once
// For the alignment tests: star positions measured by SEP (an outside oracle, through python3)
// in 16-bit images written by the test; pixel centres count from 0.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "astrometry/test_star_field.h"
#include "tests/python_oracle.h"
#include "tests/test_support.h"

namespace varnu::test {

struct SepPosition {
  double x = 0.0, y = 0.0;
};

// SEP's windowed positions (sep.winpos on the background-subtracted image) started at the stars,
// one list per image; nothing when python3 with numpy and sep is missing. A flagged position
// fails the test.
inline std::optional<std::vector<std::vector<SepPosition>>> SepWindowedPositions(
    const TempDir& dir, int width, int height,
    const std::vector<std::span<const std::uint16_t>>& images, std::span<const TestStar> stars) {
  std::vector<std::string> args = {std::to_string(width), std::to_string(height)};
  std::ostringstream xs, ys;
  for (const TestStar& s : stars) xs << s.x << ',', ys << s.y << ',';
  args.push_back(xs.str());
  args.push_back(ys.str());
  for (std::size_t k = 0; k < images.size(); ++k) {
    const std::string path = (dir.path() / ("sep" + std::to_string(k) + ".raw")).string();
    const auto* bytes = reinterpret_cast<const unsigned char*>(images[k].data());
    WriteFileBytes(path, std::vector<unsigned char>(bytes, bytes + images[k].size_bytes()));
    args.push_back(path);
  }
  const auto out =
      PythonOutput("import sys\nimport numpy as np\nimport sep",
                   "w, h = int(sys.argv[1]), int(sys.argv[2])\n"
                   "xs = np.array([float(v) for v in sys.argv[3].split(',') if v])\n"
                   "ys = np.array([float(v) for v in sys.argv[4].split(',') if v])\n"
                   "for path in sys.argv[5:]:\n"
                   "  d = np.fromfile(path, dtype=np.uint16).reshape(h, w).astype(np.float64)\n"
                   "  d = d - sep.Background(d).back()\n"
                   "  x, y, flag = sep.winpos(d, xs, ys, 1.5 * np.ones(len(xs)))\n"
                   "  for i in range(len(xs)): print(x[i], y[i], flag[i])\n",
                   args);
  if (!out) return std::nullopt;
  std::istringstream lines(*out);
  std::vector<std::vector<SepPosition>> positions(images.size());
  for (std::vector<SepPosition>& list : positions) {
    for (std::size_t i = 0; i < stars.size(); ++i) {
      SepPosition p;
      int flag = 0;
      if (!(lines >> p.x >> p.y >> flag)) break;
      EXPECT_EQ(flag, 0) << "star at " << stars[i].x << ", " << stars[i].y;
      list.push_back(p);
    }
    EXPECT_EQ(list.size(), stars.size());
  }
  return positions;
}

// The largest distance between SEP's positions of the stars in the reference and in the
// aligned image; nothing without SEP.
inline std::optional<double> SepLargestOffset(const TempDir& dir, int width, int height,
                                              std::span<const std::uint16_t> reference,
                                              std::span<const std::uint16_t> aligned,
                                              std::span<const TestStar> stars) {
  const auto positions = SepWindowedPositions(dir, width, height, {reference, aligned}, stars);
  if (!positions) return std::nullopt;
  const std::vector<SepPosition>&r = (*positions)[0], &a = (*positions)[1];
  double largest = 0.0;
  for (std::size_t i = 0; i < std::min(r.size(), a.size()); ++i)
    largest = std::max(largest, std::hypot(r[i].x - a[i].x, r[i].y - a[i].y));
  return largest;
}

}  // namespace varnu::test
