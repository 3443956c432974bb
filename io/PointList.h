#pragma once
#include <string>
#include <vector>

// Lists of point numbers as users write them: "1-9,15-28,31-44" (numbers from 1, ranges with a
// hyphen, separated by commas; blanks allowed).

// The numbers listed, in that order. Raises ElmkException for a bad item, a number not among
// the nPoints, a number given twice, a range that runs backwards.
std::vector<int> ParsePointList(const std::string& text, int nPoints);

// The numbers as ranges: {1,2,3,5} -> "1-3, 5".
std::string PointListText(const std::vector<int>& points);
