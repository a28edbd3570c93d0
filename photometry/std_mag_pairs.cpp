/*
 * Joins single-band measurements into pairs and fits transform coefficients to them. PairBuilder
 * sorts a shifted copy by time, groups it by equal time, and matches each measurement with the
 * nearest group of its partner band. ComputePairValues then turns the pairs into points for one
 * pair type and kind, and FitLine fits those that are not filtered out. The points live in the
 * pairs themselves, so values must be computed for the wanted type before each fit, as
 * GenerateCoefficients does.
 */
#include "photometry/std_mag_pairs.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

#include "foundation/positional_astronomy.h"

namespace {

// Each row has its lower band first, which TypeOfBands and Excluded rely on. Its first vertical is
// the kind 0 entry, whose slope GenerateCoefficients inverts, so that entry must stay first. The
// table is static, so pointers into it stay valid.
const std::vector<PairType>& Table() {
  static const std::vector<PairType> table = {
      {"U-B", 0, 1, {{"u-b", 0, "Tub"}, {"U-u", 1, "Tu_ub"}, {"B-b", 2, "Tb_ub"}}},
      {"B-V", 1, 2, {{"b-v", 0, "Tbv"}, {"B-b", 1, "Tb_bv"}, {"V-v", 2, "Tv_bv"}}},
      {"V-R", 2, 3, {{"v-r", 0, "Tvr"}, {"V-v", 1, "Tv_vr"}, {"R-r", 2, "Tr_vr"}}},
      {"V-I",
       2,
       4,
       {{"v-i", 0, "Tvi"}, {"I-i", 2, "Ti_vi"}, {"V-v", 1, "Tv_vi"}, {"R-r", 3, "Tr_vi"}}},
      {"R-I", 3, 4, {{"r-i", 0, "Tri"}, {"R-r", 1, "Tr_ri"}, {"I-i", 2, "Ti_ri"}}},
      {"SU-SG", 5, 6, {{"su-sg", 0, "Tsusg"}, {"SU-su", 1, "Tsu_susg"}, {"SG-sg", 2, "Tsg_susg"}}},
      {"SG-SR", 6, 7, {{"sg-sr", 0, "Tsgsr"}, {"SG-sg", 1, "Tsg_sgsr"}, {"SR-sr", 2, "Tsr_sgsr"}}},
      {"SR-SI", 7, 8, {{"sr-si", 0, "Tsrsi"}, {"SR-sr", 1, "Tsr_srsi"}, {"SI-si", 2, "Tsi_srsi"}}},
      {"SI-SZ", 8, 9, {{"si-sz", 0, "Tsisz"}, {"SI-si", 1, "Tsi_sisz"}, {"SZ-sz", 2, "Tsz_sisz"}}},
  };
  return table;
}

constexpr std::int32_t kPartnerBand[] = {1, 2, 3, 4, 2, 6, 7, 8, 9};
// One map for each band from 0 to 99. ShiftedCopy drops other bands, which keeps the index into
// maps_ in range.
constexpr std::int32_t kMapCount = 100;

using Group = std::vector<std::size_t>;  // indices into the shifted copy
using GroupMap = std::map<double, std::size_t>;

const PairType* TypeOfBands(std::int32_t a, std::int32_t b) {
  const std::int32_t low = std::min(a, b), high = std::max(a, b);
  for (const PairType& t : Table())
    if (t.band1 == low && t.band2 == high) return &t;
  return nullptr;
}

// Bands apart by a small step each, then sorted by time (stable).
std::vector<TransformMeasurement> ShiftedCopy(std::span<const TransformMeasurement> in) {
  std::vector<TransformMeasurement> m;
  for (const TransformMeasurement& t : in)
    if (t.band >= 0 && t.band < kMapCount) m.push_back(t);
  std::stable_sort(m.begin(), m.end(), [](auto& a, auto& b) { return a.band < b.band; });
  double offset = 0.0;
  for (std::size_t k = 0; k < m.size(); ++k) {
    // Each new band adds another 1/86400 to the offset. Bands 1 and 2 both taken at 1000 s end up
    // about 12 microseconds apart, so Group does not put them together. The sort by band must come
    // first, or one band would get several offsets.
    if (k == 0 || m[k].band != m[k - 1].band) offset += 1.0 / 86400.0;
    m[k].time += offset;
  }
  std::stable_sort(m.begin(), m.end(), [](auto& a, auto& b) { return a.time < b.time; });
  return m;
}

// Looks only at the keys on either side of t, and a tie goes to the earlier one. With keys 100 and
// 1000, t = 400 is 300 from the first and 600 from the second, so the first wins. There is no
// limit on the distance in time.
std::optional<std::size_t> FindNearestGroup(const GroupMap& map, double t) {
  if (map.empty()) return std::nullopt;
  auto it = map.lower_bound(t);
  if (it == map.end()) return std::prev(it)->second;
  if (it == map.begin()) return it->second;
  const auto before = std::prev(it);
  return std::fabs(before->first - t) <= std::fabs(it->first - t) ? before->second : it->second;
}

class PairBuilder {
 public:
  PairBuilder(std::span<const TransformMeasurement> in, double radius)
      : m_(ShiftedCopy(in)), radius_(radius), maps_(kMapCount) {
    Group();
  }

  std::vector<StdMagPair> Build() {
    for (std::size_t s = 0; s < m_.size(); ++s) {
      const std::int32_t band = m_[s].band;
      if (band < 0 || band > 8) continue;
      const auto g2 = FindNearestGroup(maps_[kPartnerBand[band]], m_[s].time);
      if (!g2) continue;
      const auto g3 = FindNearestGroup(maps_[3], m_[s].time);
      // Every member of the group within the radius gives a pair, not just the closest one.
      for (std::size_t b : groups_[*g2]) Match(s, b, g3);
    }
    // Moves the pairs out, so a builder is good for one Build.
    return std::move(pairs_);
  }

 private:
  // Relies on m_ being sorted by time: a later time opens a new group and an equal one joins the
  // last. Keys therefore rise strictly, and each group is entered in the map of its first member's
  // band.
  void Group() {
    for (std::size_t k = 0; k < m_.size(); ++k) {
      if (groups_.empty() || m_[k].time > groupKey_) {
        groupKey_ = m_[k].time;
        groups_.push_back({});
        maps_[m_[k].band].emplace(groupKey_, groups_.size() - 1);
      }
      groups_.back().push_back(k);
    }
  }

  double Separation(std::size_t a, std::size_t b) const {
    return AngularSeparationArcsec(m_[a].ra, m_[a].dec, m_[b].ra, m_[b].dec);
  }

  void Match(std::size_t s, std::size_t b, std::optional<std::size_t> g3) {
    if (Separation(s, b) > radius_) return;
    const PairType* type = TypeOfBands(m_[s].band, m_[b].band);
    if (!type) return;
    const bool sFirst = m_[s].band < m_[b].band;
    // The lower band always becomes side 1, whichever measurement started the search. Only V-I
    // pairs are given a third group.
    Add(*type, sFirst ? s : b, sFirst ? b : s, type->text == "V-I" ? g3 : std::nullopt);
  }

  void Add(const PairType& type, std::size_t i1, std::size_t i2, std::optional<std::size_t> g3) {
    const TransformMeasurement &a = m_[i1], &b = m_[i2];
    // Catches the -99 that marks a missing catalogue magnitude; such a pair is dropped altogether.
    if (a.trueMag < -50.0 || b.trueMag < -50.0) return;
    StdMagPair p;
    if (g3) TakeThird(p, i1, groups_[*g3]);
    p.typeName = std::string(type.text);
    p.band1 = a.band, p.band2 = b.band;
    p.trueMag1 = a.trueMag, p.trueMag2 = b.trueMag, p.instMag1 = a.instMag, p.instMag2 = b.instMag;
    p.errTrue1 = a.errTrue, p.errTrue2 = b.errTrue, p.errInst1 = a.errInst, p.errInst2 = b.errInst;
    p.peak1 = a.peak, p.peak2 = b.peak;
    p.ra1 = a.ra, p.dec1 = a.dec, p.ra2 = b.ra, p.dec2 = b.dec;
    pairs_.push_back(std::move(p));
  }

  // Takes the group's member closest to the V star, if one lies within the radius; otherwise
  // hasThird stays false. The type is written ::Group because the class has a method called Group.
  void TakeThird(StdMagPair& p, std::size_t first, const ::Group& group) const {
    std::optional<std::size_t> best;
    double bestDistance = 0.0;
    for (std::size_t k : group) {
      const double d = Separation(first, k);
      if (d <= radius_ && (!best || d < bestDistance)) best = k, bestDistance = d;
    }
    if (!best) return;
    const TransformMeasurement& t = m_[*best];
    p.hasThird = true;
    p.thirdTrueMag = t.trueMag, p.thirdInstMag = t.instMag;
    p.thirdErrTrue = t.errTrue, p.thirdErrInst = t.errInst;
  }

  std::vector<TransformMeasurement> m_;
  double radius_;
  std::vector<GroupMap> maps_;
  std::vector<::Group> groups_;
  double groupKey_ = 0.0;
  std::vector<StdMagPair> pairs_;
};

bool Excluded(const StdMagPair& p, const PairType* type, const StdMagPairSettings& s) {
  const double maxErr = s.minSnr > 0.01 ? 1.0 / s.minSnr : 100.0;
  const double minErr = s.maxSnr > 0.01 ? 1.0 / s.maxSnr : 0.0;  // no upper SNR limit
  if (p.errInst1 > maxErr || p.errInst2 > maxErr) return true;
  if (p.errInst1 < minErr || p.errInst2 < minErr) return true;
  if (p.peak1 > s.maxAdu || p.peak2 > s.maxAdu) return true;
  if (p.peak1 < s.minAdu || p.peak2 < s.minAdu) return true;
  return !type || p.band1 != type->band1 || p.band2 != type->band2;
}

}  // namespace

std::span<const PairType> PairTypes() {
  return Table();
}

const PairType* FindPairType(std::string_view text) {
  for (const PairType& t : Table())
    if (t.text == text) return &t;
  return nullptr;
}

std::optional<std::string> CoefficientName(std::string_view typeText, std::string_view vertical) {
  if (const PairType* t = FindPairType(typeText))
    for (const PairVertical& v : t->verticals)
      if (v.text == vertical) return std::string(v.coefficient);
  return std::nullopt;
}

std::vector<StdMagPair> BuildStdMagPairs(std::span<const TransformMeasurement> measurements,
                                         double radiusArcsec) {
  return PairBuilder(measurements, radiusArcsec).Build();
}

void ComputePairValues(std::span<StdMagPair> pairs, const PairType* type, int kind,
                       const StdMagPairSettings& settings) {
  for (StdMagPair& p : pairs) {
    // The horizontal value is the standard colour for every kind; only y and its error change.
    // Errors add in quadrature, so 0.003 and 0.004 give 0.005.
    p.x = p.trueMag1 - p.trueMag2;
    const auto set = [&p](double y, double e1, double e2) {
      p.y = y;
      p.yErr = std::sqrt(e1 * e1 + e2 * e2);
    };
    switch (kind) {
      case 0:
        set(p.instMag1 - p.instMag2, p.errInst1, p.errInst2);
        break;
      case 1:
        set(p.trueMag1 - p.instMag1, p.errTrue1, p.errInst1);
        break;
      case 2:
        set(p.trueMag2 - p.instMag2, p.errTrue2, p.errInst2);
        break;
      case 3:
        set(p.thirdTrueMag - p.thirdInstMag, p.thirdErrTrue, p.thirdErrInst);
        break;
      default:
        p.y = -99.0, p.yErr = -99.0;
    }
    // A V-I pair without its R measurement has no R value to plot.
    p.excluded = Excluded(p, type, settings) || (kind == 3 && !p.hasThird);
  }
}

LineFit FitLine(std::span<const StdMagPair> pairs) {
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, se = 0;
  for (const StdMagPair& p : pairs) {
    if (p.excluded || p.deactivated) continue;
    n += 1, sx += p.x, sy += p.y, sxx += p.x * p.x, sxy += p.x * p.y, se += p.yErr;
  }
  LineFit fit;
  if (n < 1) return fit;
  fit.meanError = se / n;
  const double d = n * sxx - sx * sx;
  // The divisor is 0 when there is one point or all x are equal. The line is then flat at the mean
  // of y.
  fit.slope = d != 0.0 ? (n * sxy - sy * sx) / d : 0.0;
  fit.intercept = (sy - sx * fit.slope) / n;
  const double meanY = sy / n;
  double ssr = 0, sse = 0;
  for (const StdMagPair& p : pairs) {
    if (p.excluded || p.deactivated) continue;
    const double fitted = fit.slope * p.x + fit.intercept;
    ssr += (fitted - meanY) * (fitted - meanY);
    sse += (p.y - fitted) * (p.y - fitted);
  }
  fit.rSquared = ssr + sse > 0 ? ssr / (ssr + sse) : 0.0;
  return fit;
}

// Goes by the bands alone, so a type whose pairs are all excluded is still listed.
std::vector<const PairType*> PresentPairTypes(std::span<const StdMagPair> pairs) {
  std::vector<const PairType*> present;
  for (const PairType& t : Table())
    if (std::any_of(pairs.begin(), pairs.end(),
                    [&](auto& p) { return p.band1 == t.band1 && p.band2 == t.band2; }))
      present.push_back(&t);
  return present;
}

// Overwrites x, y, yErr and the excluded flag of all pairs on every pass and leaves them at the
// last type and vertical. Callers that show a graph must compute their own values again
// afterwards.
std::vector<GeneratedCoefficient> GenerateCoefficients(std::span<StdMagPair> pairs,
                                                       const StdMagPairSettings& settings) {
  std::vector<GeneratedCoefficient> out;
  for (const PairType* type : PresentPairTypes(pairs)) {
    for (std::size_t j = 0; j < type->verticals.size(); ++j) {
      ComputePairValues(pairs, type, type->verticals[j].kind, settings);
      const LineFit fit = FitLine(pairs);
      double value = fit.slope;
      // The first vertical plots instrumental colour against standard colour, and its coefficient
      // is the inverse slope: 0.878 gives about 1.139. A slope within 0.001 of zero gives 0
      // instead of a huge number.
      if (j == 0) value = std::fabs(fit.slope) > 0.001 ? 1.0 / fit.slope : 0.0;
      out.push_back(
          {std::string(type->verticals[j].coefficient), value, fit.meanError, fit.rSquared});
    }
  }
  return out;
}
