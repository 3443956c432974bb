#include "io/CurvePoints.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <numeric>

namespace {
TCurveLayout LayoutOf(const TSpecimen& s) {
    TCurveLayout l;
    for (int c = 1; c <= s.nCurves(); ++c)
        l.points.push_back(s.GetNcurvesI(c));
    return l;
}

// A specimen of `n` points with everything of `from` but its coordinates and curves.
std::unique_ptr<TSpecimen> Reshaped(TSpecimen& from, int n) {
    auto s = std::make_unique<TSpecimen>(n, 2);
    s->setID(from.ID());
    s->setComment(from.comment());
    s->setVariables(from.Variables());
    s->setImageFn(from.ImageFn());
    s->setScale(from.scale());
    s->setOrigScale(from.OrigScale());
    s->setBaseX(from.baseX());
    s->setBaseY(from.baseY());
    s->OutlineList() = std::move(from.OutlineList());
    return s;
}

// Replaces every specimen by what `make` builds from it.
template <class Make> void ReplaceAll(TdataList& data, Make make) {
    TdataList out;
    out.setAnyImages(data.AnyImages());
    for (int k = 0; k < data.Count(); ++k) {
        std::unique_ptr<TSpecimen> s = make(data[k]);
        s->Centroids();
        s->MinMax();
        out.Add(std::move(s));
    }
    data = std::move(out);
}
} // namespace

int TCurveLayout::total() const {
    return std::accumulate(points.begin(), points.end(), 0);
}

std::string TCurveLayout::text() const {
    if (points.empty()) return "no curves";
    std::string list;
    for (size_t c = 0; c < points.size(); ++c)
        list += (c == 0 ? "" : c + 1 == points.size() ? " and " : ", ") + std::to_string(points[c]);
    return Format("%d %s of %s points", int(points.size()), points.size() == 1 ? "curve" : "curves",
                  list);
}

TCurveLayout CheckCurveLayout(const TdataList& data) {
    if (data.empty()) return {};
    const TCurveLayout first = LayoutOf(data[0]);
    for (int k = 1; k < data.Count(); ++k) {
        const TCurveLayout l = LayoutOf(data[k]);
        if (l.points != first.points)
            throw ElmkException(Format("Specimen %d (ID=%s) has %s; specimen 1 has %s", k + 1,
                                       data[k].ID(), l.text(), first.text()));
    }
    return first;
}

void AppendCurvePoints(TdataList& data) {
    ReplaceAll(data, [](TSpecimen& from) {
        const int n = from.nLM();
        int total = 0;
        for (int c = 1; c <= from.nCurves(); ++c)
            total += from.GetNcurvesI(c);
        auto s = Reshaped(from, n + total);
        for (int i = 1; i <= n; ++i)
            s->PutXY(i, from.GetXY(i));
        int at = n;
        for (int c = 1; c <= from.nCurves(); ++c)
            for (int j = 1; j <= from.GetNcurvesI(c); ++j)
                s->PutXY(++at, from.getCXY(c, j));
        return s;
    });
}

void DropCurves(TdataList& data) {
    for (int k = 0; k < data.Count(); ++k)
        data[k].Curves().reset();
}

void SelectPoints(TdataList& data, const std::vector<int>& points) {
    ReplaceAll(data, [&points](TSpecimen& from) {
        auto s = Reshaped(from, int(points.size()));
        for (size_t i = 0; i < points.size(); ++i)
            s->PutXY(int(i + 1), from.GetXY(points[i]));
        return s;
    });
}
