#include "shell/command_line_usage.h"

#include <array>

namespace shell {
namespace {

constexpr std::array kUsages{
    ModeUsage{1, "<image folder> [<override file>]", "the automatic run of one night"},
    ModeUsage{2, "<node index> <port> <device: GPU index, or -threads for the CPU>",
              "worker node of a cluster (cluster_settings.txt: address, controllers)"},
    ModeUsage{3, "<image>", "adds the image to the image manager (needs a display)"},
    ModeUsage{4, "<track file>", "counts the list's tracks into track-results.txt"},
    ModeUsage{5, "<track file>", "the observations of the list's tracks, \"-cm\" names"},
    ModeUsage{6, "<track file>", "as mode 5, with snapshot images"},
    ModeUsage{7, "<cpu> <dark> <flat> <normalise> <hot pixels> <images> <output>", "calibration"},
    ModeUsage{8,
              "<cpu> <width> <height> <top> <right> <bottom> <left> <bin> <across> <down> "
              "<images> <output>",
              "resize: crop, bin and cut into tiles"},
    ModeUsage{9,
              "<cpu 0/1> <threads> <interpolation 0-4> <method 0 star, 1 wcs> <distortion 0/1> "
              "[<reference index>] <images> <output>",
              "alignment"},
    ModeUsage{10, "<threads> <max-delta-s> <images> <output>",
              "merges frames taken within the given seconds of each other"},
    ModeUsage{11, "<job flag> <first root> <second root>",
              "cross-matches the finished runs of two folder trees"},
    ModeUsage{12, "<cpu> <pattern> <output> <method> <images> <output folder>", "debayer"},
    ModeUsage{13, "<min speed> <max speed> <tracks> <image folder> <solution.csv>",
              "the SOHO comet search of one folder; its lines appended to the file"},
    ModeUsage{14, "<timeout s> <threads> <set A list> <set B list> <output.csv>",
              "the object linker"},
    ModeUsage{15, "<downsample 1-10> <mode 1 internal, 2 simplexy> <images> <output>",
              "source extraction: one star list per image"},
    ModeUsage{16, "<cpu> <scale> <mode> <method> <reference> <drop> <images> <output>", "drizzle"},
    ModeUsage{17, "<background 0/1> <script.lua> <image folder>",
              "runs a Lua script over the folder's images"},
    ModeUsage{18, "<image folder> <output.csv>", "the known objects of a plate-solved set as CSV"},
};

}  // namespace

std::span<const ModeUsage> ModeUsages() {
  return kUsages;
}

std::string CommandLineUsage() {
  std::string text =
      "usage: varnu                 opens the windows\n"
      "       varnu MODE ARGUMENTS  runs a command-line mode without windows\n"
      "       varnu --help\n"
      "modes:\n";
  for (const ModeUsage& m : kUsages) {
    text += "  " + std::to_string(m.mode) + " " + std::string(m.arguments) + "\n";
    text += "      " + std::string(m.does) + "\n";
  }
  text +=
      "Express mode starts modes 101 and 201 itself.\n"
      "Exit codes: 0 the run finished; 1 it failed, with the reason on standard error; 2 the mode "
      "is\nnot available in this build.\n";
  return text;
}

}  // namespace shell
