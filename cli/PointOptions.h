#pragma once
#include <string>

// The points of the command line checked by their form alone, before any file is read: a bad one
// raises std::invalid_argument naming the option and its value. Whether the tree has the points
// is known once it is read.
void CheckShapeAtOption(const std::string& where);     // --shape-at htu:K, otu:K, branch:NODE:P
void CheckSequenceOption(const std::string& sequence); // --sequence FROM,TO
void CheckStartOption(const std::string& start);       // --start htu:K

// The X,Y of --shape-at pc:X,Y: two numbers, kept as written for the file's name too.
struct PlanePoint {
    std::string xs, ys;
    double x = 0, y = 0;
};
PlanePoint ParsePlanePoint(const std::string& xy);
