#include "numeric/HeapSort.h"

#include "core/ElmkException.h"

void FillIndex(TiVect& ix, int n) {
    for (int i = 1; i <= n; ++i)
        ix.Puti(i, i);
}

void SortDescending(TVect& v, TiVect& ix, int n) {
    if (n < 2) return;
    if (v.n() < n || ix.n() < n) ThrowSubscript("SortDescending", n);
    // 1-based views of the validated storage.
    auto V = [&](int i) -> double& { return v.data()[i - 1]; };
    auto X = [&](int i) -> std::int32_t& { return ix.data()[i - 1]; };

    int l = n / 2 + 1;
    int ir = n;
    for (;;) {
        double x;
        std::int32_t xi;
        if (l > 1) {
            --l;
            x = V(l);
            xi = X(l);
        } else {
            x = V(ir);
            xi = X(ir);
            V(ir) = V(1);
            X(ir) = X(1);
            if (--ir == 1) {
                V(1) = x;
                X(1) = xi;
                return;
            }
        }
        int i = l;
        int j = l + l;
        while (j <= ir) {
            if (j < ir && V(j) > V(j + 1)) ++j;
            if (x > V(j)) {
                V(i) = V(j);
                X(i) = X(j);
                i = j;
                j += j;
            } else {
                j = ir + 1;
            }
        }
        V(i) = x;
        X(i) = xi;
    }
}
