#pragma once
// The element sets of the request file tle_propagator.txt that a propagation run reads.

#include <istream>
#include <string>
#include <vector>

struct RequestedTle {
  std::string nameLine;  // each line as read, its line end kept
  std::string line1;
  std::string line2;
  std::string catalog;      // line 1 columns 3 to 8, blanks turned into '0'
  std::string name;         // the name line after a leading "0 ", at most 31 characters
  double meanMotion = 0.0;  // revolutions per day, set by the viewer run
};

// Lines of 100 characters or more (line end included) are skipped. A line 2 takes the line
// two places before it as its name line and the pending line 1.
std::vector<RequestedTle> ReadRequestedTles(std::istream& file);
