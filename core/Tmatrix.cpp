#include "core/Tmatrix.h"

#include "core/CsvCell.h"
#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/MatrixFile.h"
#include "core/NumberFormat.h"
#include "core/SafeFile.h"
#include "core/TextWriter.h"

#include <algorithm>
#include <new>

namespace {

size_t StoreSize(Tkind kind, int nRows, int nCols) {
    if (nRows < 0 || nCols < 0)
        throw ElmkException(Format("Invalid matrix size %d x %d", nRows, nCols));
    bool packed = kind == Tkind::HalfdSymmetric || kind == Tkind::HalfsSymmetric;
    if (packed && nRows != nCols)
        throw ElmkException(Format("A symmetric matrix must be square, not %d x %d", nRows, nCols));
    return packed ? size_t(nRows) * (size_t(nRows) + 1) / 2 : size_t(nRows) * size_t(nCols);
}

// The longest text of a stored value with `decimal` decimals: the largest and the smallest
// values give the longest texts of their signs.
int WidestValue(const std::vector<double>& store, int decimal) {
    if (store.empty()) return 0;
    const auto [lo, hi] = std::minmax_element(store.begin(), store.end());
    return int(std::max(Format("%.*f", decimal, *lo).size(), Format("%.*f", decimal, *hi).size()));
}

int Longest(const TStringList* labels) {
    size_t n = 0;
    if (labels)
        for (const std::string& l : *labels)
            n = std::max(n, l.size());
    return int(n);
}

} // namespace

Tmatrix::Tmatrix(std::string comment, Tkind kind, int nRows, int nCols)
    : Fcomment(std::move(comment)), Fkind(kind), FnRows(nRows), FnCols(nCols) {
    size_t n = StoreSize(kind, nRows, nCols);
    try {
        store_.assign(n, 0.0);
    } catch (const std::bad_alloc&) {
        throw ElmkException(Format("Not enough memory for a %d x %d matrix", nRows, nCols));
    }
}

double Tmatrix::Getij(int i, int j) const {
    if (!inside(i, j))
        throw ElmkException("subscript out of bounds in\nTMatrix.Getij: " +
                            Format("%d %d. comment = %s", i, j, Fcomment));
    return store_[offset(i, j)];
}

void Tmatrix::Putij(int i, int j, double x) {
    if (!inside(i, j))
        throw ElmkException("subscript out of bounds in\nTMatrix.Putij: " +
                            Format("%d %d. comment = %s", i, j, Fcomment));
    store_[offset(i, j)] = x;
}

double Tmatrix::geti(int i) const {
    if (Fkind != Tkind::Rectangular) throw ElmkException("Wrong matrix type in geti");
    if (i < 1 || i > FnRows || FnCols < 1)
        throw ElmkException("subscript out of bounds in\nTMatrix.Geti: " + Format("%d", i));
    return store_[offset(i, 1)];
}

void Tmatrix::Puti(int i, double x) {
    if (Fkind != Tkind::Rectangular) throw ElmkException("Wrong matrix type in puti");
    if (i < 1 || i > FnRows || FnCols < 1)
        throw ElmkException("subscript out of bounds in\nTMatrix.Puti: " + Format("%d", i));
    store_[offset(i, 1)] = x;
}

void Tmatrix::print(const AddProc& add, int width, int decimal) const {
    width = std::max(width, 3);
    // A value that fills the field (59.0031 in 7) would touch its neighbour and a longer one
    // would push the columns apart: the fields then grow, so the columns stay aligned with a
    // blank before every value. Long labels widen their column likewise.
    const int labelWidth = std::max(width, Longest(FRowLabs.get()));
    auto fit = [width](int n) { return n >= width ? n + 1 : width; };
    width = std::max(fit(WidestValue(store_, decimal)), fit(Longest(FColLabs.get())));
    const int k = std::max(2, 75 / (width + 1));
    const int n = Fkind == Tkind::Rectangular ? FnCols : FnRows;
    const bool symmetric = Fkind != Tkind::Rectangular;
    add("");
    add(Fcomment);
    add("");
    for (int first = 1; first <= n; first += k) {
        const int last = std::min(n, first + k - 1);
        std::string header = Format("%*s |", labelWidth, " ");
        for (int j = first; j <= last; ++j) {
            if (FColLabs && size_t(j - 1) < FColLabs->size())
                header += Format("%*s ", width, (*FColLabs)[size_t(j - 1)]);
            else
                header += Format("%*d ", width, j);
        }
        add(header);
        add(Format("%*s |", labelWidth, " ") +
            std::string(size_t(last - first + 1) * size_t(width + 1), '-'));
        for (int i = symmetric ? first : 1; i <= FnRows; ++i) {
            std::string line;
            if (FRowLabs && size_t(i - 1) < FRowLabs->size())
                line = Format("%*s |", labelWidth, (*FRowLabs)[size_t(i - 1)]);
            else
                line = Format("%*d |", labelWidth, i);
            const int upto = symmetric ? std::min(last, i) : last;
            for (int j = first; j <= upto; ++j)
                line += Format("%*.*f ", width, decimal, store_[offset(i, j)]);
            add(line);
        }
        add(" ");
    }
}

void Tmatrix::save(const std::string& fileName) const {
    WriteMatrixFile(fileName, TStoredRows(*this));
}

void Tmatrix::saveRev(const std::string& fileName, int width, int decimal) const {
    BusyCursor busy;
    SafeFile file(fileName);
    {
        TTextWriter w(file.out());
        w.put("\" ");
        w.put(Fcomment);
        w.put('\n');
        w.put(VnxTypeDigit(Fkind));
        w.integer(FnRows);
        w.put(' ');
        w.integer(FnCols);
        w.put(" 0\n");
        const bool full = Fkind == Tkind::Rectangular;
        for (int i = 1; i <= FnRows; ++i) {
            const int count = full ? FnCols : std::min(i, FnCols);
            for (int k = 1; k <= count; ++k) {
                w.fixed(at(i, FnCols - k + 1), width, decimal);
                w.put(' ');
                if (k % 10 == 0 && k != count) w.put('\n');
            }
            w.put('\n');
        }
        w.flush();
    }
    file.commit();
}

void Tmatrix::CopyTo(std::unique_ptr<Tmatrix>& dest) const {
    if (!dest) {
        dest = std::make_unique<Tmatrix>(Fcomment, Fkind, FnRows, FnCols);
        dest->store_ = store_;
    } else {
        for (int i = 1; i <= FnRows; ++i)
            for (int j = 1; j <= FnCols; ++j)
                dest->Putij(i, j, at(i, j));
    }
    dest->FRowLabs = FRowLabs ? std::make_unique<TStringList>(*FRowLabs) : nullptr;
    dest->FColLabs = FColLabs ? std::make_unique<TStringList>(*FColLabs) : nullptr;
}

void Tmatrix::TransposeTo(Tmatrix& dest) const {
    for (int i = 1; i <= FnRows; ++i)
        for (int j = 1; j <= FnCols; ++j)
            dest.Putij(j, i, at(i, j));
}

void Tmatrix::Sum(const Tmatrix& A) {
    if (A.Fkind != Fkind || A.FnRows != FnRows || A.FnCols != FnCols)
        throw ElmkException("Matrix sum: matrices differ in kind or size");
    for (size_t k = 0; k < store_.size(); ++k)
        store_[k] += A.store_[k];
}

void Tmatrix::fill(double x) {
    std::fill(store_.begin(), store_.end(), x);
}

void Tmatrix::ScalarMult(double x) {
    for (double& v : store_)
        v *= x;
}

TiMatrix::TiMatrix(int nRows, int nCols) : FnRows(nRows), FnCols(nCols) {
    if (nRows < 0 || nCols < 0)
        throw ElmkException(Format("Invalid matrix size %d x %d", nRows, nCols));
    FiMatrix.assign(size_t(nRows) * size_t(nCols), 0);
}

void TiMatrix::fill(std::int32_t x) {
    std::fill(FiMatrix.begin(), FiMatrix.end(), x);
}

std::int32_t TiMatrix::Getij(int i, int j) const {
    if (i < 1 || i > FnRows || j < 1 || j > FnCols)
        throw ElmkException("subscript out of bounds in\nTiMatrix.Getij: " + Format("%d %d", i, j));
    return FiMatrix[size_t(i - 1) * size_t(FnCols) + size_t(j - 1)];
}

void TiMatrix::Putij(int i, int j, std::int32_t x) {
    if (i < 1 || i > FnRows || j < 1 || j > FnCols)
        throw ElmkException("subscript out of bounds in\nTiMatrix.Putij: " + Format("%d %d", i, j));
    FiMatrix[size_t(i - 1) * size_t(FnCols) + size_t(j - 1)] = x;
}
