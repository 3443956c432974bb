#include "PlotTestShapes.h"

TSpecimen Kite() {
    TSpecimen s(4, 2);
    const Tcoords points[] = {{-2, 0}, {0, 1}, {2, 0}, {0, -1}};
    for (int i = 1; i <= 4; ++i)
        s.PutXY(i, points[i - 1]);
    s.Centroids();
    s.MinMax();
    return s;
}

TVisPlotStyle PlainVisStyle() {
    TVisPlotStyle s;
    s.GridStyle = 0;
    s.SquareGrid = false;
    s.nX = 5;
    s.nY = 3;
    s.xMargin = s.yMargin = 10;
    return s;
}
