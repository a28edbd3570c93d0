/*
 * Builds FITS files in memory for tests, with sample values taken from a function of x and y, and
 * stores them on disk. Exposure strings together a primary header without data and, for each
 * extension, a header and its samples, padding each part to whole blocks of 2880 bytes. The byte
 * vector must hold the file from its first byte, because the padding is reckoned from its total
 * size.
 */
#pragma once
// Multi-extension exposures as the camera writes them, for the DECam tools' tests.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace decam_test {

// The function's results are written as they are, without BZERO or BSCALE; cards for these can be
// given in extraCards, which go just before END.
struct Extension {
  std::string name;
  int depth = 16;  // 16 or -32
  int width = 0, height = 0;
  std::function<double(int, int)> value;  // stored sample at (x, y)
  std::vector<std::string> extraCards;
};

// A card is exactly 80 characters: shorter text is filled with blanks and longer text is cut.
inline void Card(std::vector<unsigned char>& out, const std::string& text) {
  std::string c = text;
  c.resize(80, ' ');
  out.insert(out.end(), c.begin(), c.end());
}

// The number ends in column 30 (8 + 2 + 20), the place of the fixed FITS format.
inline std::string IntCard(const char* key, long v) {
  char t[81];
  std::snprintf(t, sizeof t, "%-8s= %20li", key, v);
  return t;
}

// Adds nothing when the size is already a multiple of 2880. Headers are filled with blanks and
// data with zeros.
inline void Pad(std::vector<unsigned char>& out, unsigned char fill) {
  while (out.size() % 2880) out.push_back(fill);
}

inline void Header(std::vector<unsigned char>& out, const std::vector<std::string>& cards) {
  for (const auto& c : cards) Card(out, c);
  Card(out, "END");
  Pad(out, ' ');
}

inline std::vector<unsigned char> Exposure(const std::vector<Extension>& extensions,
                                           const std::vector<std::string>& primaryExtra = {}) {
  std::vector<unsigned char> out;
  std::vector<std::string> primary = {"SIMPLE  =                    T", IntCard("BITPIX", 16),
                                      IntCard("NAXIS", 0), "EXTEND  =                    T"};
  primary.insert(primary.end(), primaryExtra.begin(), primaryExtra.end());
  Header(out, primary);
  for (const Extension& e : extensions) {
    // Tests address cards by position, NAXIS1 as card 3 and NAXIS2 as card 4 from 0, so new cards
    // belong after these.
    std::vector<std::string> cards = {
        "XTENSION= 'IMAGE   '",     IntCard("BITPIX", e.depth),   IntCard("NAXIS", 2),
        IntCard("NAXIS1", e.width), IntCard("NAXIS2", e.height),  IntCard("PCOUNT", 0),
        IntCard("GCOUNT", 1),       "EXTNAME = '" + e.name + "'", "CHECKSUM= 'ABCDEFGHIJKLMNOP'"};
    cards.insert(cards.end(), e.extraCards.begin(), e.extraCards.end());
    Header(out, cards);
    for (int y = 0; y < e.height; ++y) {
      for (int x = 0; x < e.width; ++x) {
        const double v = e.value(x, y);
        // The value must fit a signed 16-bit number; its fraction is dropped. Each depth other
        // than 16 takes the float branch.
        if (e.depth == 16) {
          const auto s = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
          out.push_back(static_cast<unsigned char>(s >> 8));
          out.push_back(static_cast<unsigned char>(s));
        } else {
          const float f = static_cast<float>(v);
          // Shifting the copied bits out from the top gives big-endian order on any machine: 1.0f
          // is 0x3F800000 and becomes 3F 80 00 00.
          std::uint32_t u;
          std::memcpy(&u, &f, 4);
          for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<unsigned char>(u >> shift));
        }
      }
    }
    Pad(out, 0);
  }
  return out;
}

// The log lines of a run.
struct LogLines {
  std::vector<std::string> log;
  // The function keeps a pointer to this object, which must stay in place and outlive it.
  std::function<void(const std::string&)> sink() {
    return [this](const std::string& line) { log.push_back(line); };
  }
  // Matches whole lines only, not parts of them.
  bool Logged(const std::string& line) const {
    for (const auto& l : log)
      if (l == line) return true;
    return false;
  }
};

// The stream is a temporary that closes at the end of the statement, so the file can be read on
// return. An existing file is replaced.
inline void Write(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace decam_test
