/*
 * Plain coordinate records, real or 32-bit integer, that start at zero.
 */
#pragma once
#include <cstdint>

struct Tcoords {
    double x = 0;
    double y = 0;
};

struct Tcoords3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

struct Ticoords {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
