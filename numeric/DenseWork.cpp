#include "numeric/DenseWork.h"

#include "core/ElmkException.h"

DenseWork DenseWork::from(const Tmatrix& m, int rows, int cols, bool transposed) {
    const int needRows = transposed ? cols : rows;
    const int needCols = transposed ? rows : cols;
    if (needRows > m.nRows() || needCols > m.nCols())
        ThrowSubscript("DenseWork.from", needRows, needCols);
    DenseWork w(rows, cols);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            w(i, j) = transposed ? m.at(j, i) : m.at(i, j);
    return w;
}

void DenseWork::to(Tmatrix& m, bool transposed) const {
    const int needRows = transposed ? cols_ : rows_;
    const int needCols = transposed ? rows_ : cols_;
    if (needRows > m.nRows() || needCols > m.nCols())
        ThrowSubscript("DenseWork.to", needRows, needCols);
    for (int i = 1; i <= rows_; ++i)
        for (int j = 1; j <= cols_; ++j)
            if (transposed)
                m.at(j, i) = (*this)(i, j);
            else
                m.at(i, j) = (*this)(i, j);
}
