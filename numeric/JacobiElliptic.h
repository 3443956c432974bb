#pragma once

// Jacobi's elliptic functions sn, cn and dn of a real argument u for the parameter p = k² in
// [0, 1], by the arithmetic-geometric mean (descending Landen transformation; Abramowitz &
// Stegun 16.4). The parameter is given by its complement q = 1 - p, which keeps its precision
// when p is near 1.
struct JacobiValues {
    double sn = 0, cn = 1, dn = 1;
};
JacobiValues JacobiElliptic(double u, double q);

// K(p) = pi / (2 AGM(1, sqrt(q))), the complete elliptic integral of the first kind, q = 1 - p
// > 0: the quarter period of sn and cn.
double CompleteEllipticK(double q);
