/*
 * Writes a fitted or read tree to text files: as a graph of edges, as contrast coefficients or as
 * a table of tip descriptors. Each writer first returns or throws on input it cannot use, then
 * opens a SafeFile, writes a header line and labels straight to the stream, and sends the numbers
 * through a TTextWriter. The writer is flushed before the file is committed, and an exception on
 * the way skips the commit. OTU names come from one shared lookup, so the files agree on them.
 */
#include "tree/TreeExport.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "core/TextWriter.h"
#include "core/VnxLabel.h"

#include <algorithm>
#include <ostream>
#include <vector>

// i counts from 1; a number outside a list just falls through to the next choice. The TRANSLATE
// test comes last so that it wins: with data label "cat" and TRANSLATE name "Felis" the result is
// "Felis", with an empty TRANSLATE entry "cat".
std::string OTULabel(int i, const TOTULabels& labels) {
    std::string label = Format("OTU%d", i);
    auto has = [i](const TStringList* list) {
        return list && i >= 1 && i <= static_cast<int>(list->size()) &&
               !(*list)[size_t(i - 1)].empty();
    };
    if (has(labels.OTULabels)) label = (*labels.OTULabels)[size_t(i - 1)];
    if (has(labels.TranslateLabels)) label = (*labels.TranslateLabels)[size_t(i - 1)];
    return label;
}

namespace {
// Items each preceded by one blank, ten to a line.
template <class Item> void WriteLabelLines(std::ostream& out, int count, Item item) {
    // Twelve items make a line of ten and a line of two; ten items end in one line break, not two.
    // A count of 0 writes nothing, not even an empty line.
    for (int i = 1; i <= count; ++i) {
        out << ' ' << item(i);
        if (i % 10 == 0 || i == count) out << '\n';
    }
}

void WriteOTULabels(std::ostream& out, int count, const TOTULabels& labels) {
    WriteLabelLines(out, count, [&](int i) { return VnxLabelText(OTULabel(i, labels)); });
}

// Compares in upper case with the dot, so callers pass the result of UpperExt.
void CheckExtension(const std::string& ext, bool allowM) {
    if (ext != ".VNX" && !(allowM && ext == ".M"))
        throw ElmkException(Format("Invalide file type: %s)", ext));
}
} // namespace

void SaveConnectionGraph(const std::string& fileName, const TAdditiveFit& fit,
                         const TOTULabels& labels, const AddProc& report) {
    const TEdgeList& edges = fit.edges;
    if (edges.EdgeCount == 0) return;
    if (report) report("Saving graph to file: " + fileName);
    // Checked before the SafeFile exists, so a wrong extension leaves the disk alone.
    CheckExtension(UpperExt(fileName), false);
    int nOTUs = fit.nOTUs;
    BusyCursor busy;
    SafeFile file(fileName);
    std::ostream& out = file.out();
    out << "\"Graph connections from Arbolin, ver. 1.24\n";
    // With 4 OTUs, 3 HTUs and 6 edges this line reads "7 7L 6 0". The labels that follow must add
    // up to the same 7: first the OTUs, then h1 to h3.
    out << Format("7 %dL %d 0", nOTUs + fit.nHTUs, edges.EdgeCount) << '\n';
    WriteOTULabels(out, nOTUs, labels);
    WriteLabelLines(out, fit.nHTUs, [](int h) { return Format("h%d", h); });
    TTextWriter w(out);
    for (int e = 0; e < edges.EdgeCount; ++e) {
        w.integer(edges.ConnectionGraph[size_t(e)].first);
        w.put(' ');
        w.integer(edges.ConnectionGraph[size_t(e)].second);
        w.put(' ');
        w.fixed(edges.EdgeLengths[size_t(e)], 5);
        w.put('\n');
    }
    w.flush();
    file.commit();
}

void SaveContrasts(const std::string& fileName, const TAdditiveFit& fit, const TOTULabels& labels,
                   const AddProc& report) {
    if (fit.edges.EdgeCount == 0 || !fit.Contrasts) return;
    if (report) report("Saving coefficients for standardized contrasts to file: " + fileName);
    WriteContrasts(fileName, *fit.Contrasts, labels);
}

// Only one row of K is held here at a time, so the matrix need not exist in full. The size
// estimate is multiplied as double because a product of two large int counts could overflow.
void WriteContrasts(const std::string& fileName, const TMatrixRows& K, const TOTULabels& labels) {
    std::string ext = UpperExt(fileName);
    CheckExtension(ext, true);
    const int nOTUs = K.nRows(), nHTUs = K.nCols();
    BusyCursor busy;
    // Every value takes at least 10 characters (" 0.0000000").
    CheckFreeSpace(fileName, double(nOTUs) * double(nHTUs) * 10);
    SafeFile file(fileName);
    std::ostream& out = file.out();
    const bool matlab = ext == ".M";
    if (matlab) {
        out << "contrasts=[";
    } else {
        out << "\"Contrast coefficients from Arbolin, ver. 1.24\n";
        out << Format("1 %dL %d 0", nOTUs, nHTUs) << '\n';
        WriteOTULabels(out, nOTUs, labels);
    }
    {
        TTextWriter w(out);
        // A negative column count turned into size_t would ask for an enormous vector.
        std::vector<double> row(size_t(std::max(nHTUs, 0)));
        for (int i = 1; i <= nOTUs; ++i) {
            K.row(i, nHTUs, row.data());
            for (int h = 1; h <= nHTUs; ++h) {
                w.put(' ');
                w.fixed(row[size_t(h - 1)], 7);
                // VNX rows are wrapped after ten values, but not after the last one, where the
                // row's own line break follows. In MATLAB a line break inside the brackets starts
                // a new matrix row, so those rows stay on one line.
                if (!matlab && h % 10 == 0 && h != nHTUs) w.put('\n');
            }
            // The last MATLAB row gets no break, so that "];" closes the matrix on the same line.
            if (!matlab || i < nOTUs) w.put('\n');
        }
        if (matlab) w.put("];\n");
        w.flush();
    }
    file.commit();
}

// Reads the descriptor arrays without bounds checks, so they must hold nTreeOTUs entries. The
// labels run by OTU number but the table rows by tip position; the Index column ties them
// together.
void SaveVarnexTree(const std::string& fileName, const TAdditiveTree& tree,
                    const TOTULabels& labels) {
    if (tree.nTreeOTUs == 0) return;
    BusyCursor busy;
    SafeFile file(fileName);
    std::ostream& out = file.out();
    out << "\"Phylogenetic tree from Arbolin, ver. 1.24\n";
    out << Format("6 %dL %dL 0", tree.nTreeOTUs, 3) << '\n';
    WriteOTULabels(out, tree.nTreeOTUs, labels);
    out << "Index Level Height\n";
    TTextWriter w(out);
    for (size_t i = 0; i < size_t(tree.nTreeOTUs); ++i) {
        w.integer(tree.TipOrder[i]);
        w.put(' ');
        w.scientific(tree.JoinLevels[i]);
        w.put(' ');
        w.scientific(tree.TipDepths[i]);
        w.put('\n');
    }
    w.flush();
    file.commit();
}
