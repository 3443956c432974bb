// The marks of the tree plots after the tree moved under them: a scroll, a flip, new options or
// a new window size lay the segments out afresh, and the point circle, the sequence frames and
// the starting form's dot move with their segments.
#include "app/PickPlotWindow.h"

// The segments' pixels on the screen: any change, scrolling included, moves the marks.
std::vector<int> TPickPlotWindow::layoutKey() const {
    std::vector<int> key;
    for (const auto& h : horiz_)
        key.insert(key.end(), {h->x1, h->x2, h->Y});
    for (const auto& v : vert_)
        key.insert(key.end(), {v->X, v->y1, v->y2});
    return key;
}

// Called after every screen drawing: the marks follow a layout that changed.
void TPickPlotWindow::followLayout() {
    std::vector<int> key = layoutKey();
    if (key.empty() || key == layout_) return;
    layout_ = std::move(key);
    if (!selection_.Dragging) resnap(selection_.Selection);
    if (selection_.SeqList)
        for (auto& f : *selection_.SeqList) {
            TTreePoint p{f->Vert, f->Num, f->Prop, f->X, f->Y - scrollPosition()};
            resnap(p);
            f->X = p.x;
            f->Y = p.y + scrollPosition();
        }
    resnapExtra();
}

void TPickPlotWindow::resnap(TTreePoint& p) const {
    ResnapPoint(p, horiz_, vert_, pickRules().proportion);
}
