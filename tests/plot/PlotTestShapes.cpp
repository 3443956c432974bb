#include "PlotTestShapes.h"

#include <algorithm>
#include <cmath>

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

bool Greenish(const QColor& c) {
    return c.green() > c.red() + 30 && c.green() > c.blue() + 30;
}

TGridPixels KiteGridPixels(const TVisPlotStyle& style, int width, int height) {
    TVisShape v;
    v.base = std::make_unique<TSpecimen>(Kite());
    v.T = std::make_unique<TSpecimen>(Kite());
    FinishVisShape(v, 0, 0);
    const TVisBox box = GridBox(v, 0.08);
    const int margin =
        std::max({style.xMargin, style.yMargin, style.radius + style.PointWidth + 1});
    const TVisScale s = CentredScale(box, 0, 0, width, height, margin);
    const TGridCounts g =
        GridCounts(box.xmax - box.xmin, box.ymax - box.ymin, style.nX, style.nY, style.SquareGrid);
    TGridPixels p;
    // an odd pen is drawn on the middle of the pixel its unrounded place falls in
    for (int i = 0; i < g.nx; ++i)
        p.columns.push_back(int(std::floor(s.MapDataPointF(box.xmin + i * g.dx, 0).x + 0.5)));
    for (int j = 0; j < g.ny; ++j)
        p.rows.push_back(int(std::floor(s.MapDataPointF(0, box.ymin + j * g.dy).y + 0.5)));
    p.left = p.columns.front();
    p.right = p.columns.back();
    p.top = p.rows.back();
    p.bottom = p.rows.front();
    return p;
}
