#include "plot/draw/TreeLabelRoom.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>

namespace {
// More than the widest of any few hundred labels can differ from the longest by characters.
constexpr size_t kMeasured = 256;
// Beyond the text: room for the last glyph's overhang.
constexpr int kSlack = 3;

std::vector<const std::string*> LongestLabels(const std::vector<const TStringList*>& lists) {
    size_t n = 0;
    for (const TStringList* l : lists)
        if (l) n = std::max(n, l->size());
    std::vector<const std::string*> labels;
    labels.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const std::string* text = nullptr;
        for (const TStringList* l : lists)
            if (l && i < l->size()) text = &(*l)[i];
        if (text) labels.push_back(text);
    }
    const size_t keep = std::min(kMeasured, labels.size());
    std::partial_sort(
        labels.begin(), labels.begin() + std::ptrdiff_t(keep), labels.end(),
        [](const std::string* a, const std::string* b) { return a->size() > b->size(); });
    labels.resize(keep);
    return labels;
}
} // namespace

int TreeLabelPixels(const QFontMetrics& metrics, const std::vector<const TStringList*>& lists,
                    int radius) {
    int widest = 0;
    for (const std::string* text : LongestLabels(lists))
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(*text)));
    return widest == 0 ? 0 : widest + radius + kSlack;
}
