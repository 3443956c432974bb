#pragma once
#include <string>
#include <vector>

// Solves A X = B for n x n A and n x m B (both row-major, overwritten: B becomes X) by Gaussian
// elimination with partial pivoting. A pivot below 1e-13 times the largest element of A raises
// ElmkException(`singular`).
void SolveDense(std::vector<double>& A, int n, std::vector<double>& B, int m,
                const std::string& singular);
