/*
 * Reads the body of a tree matrix from a text cursor into positions and junction levels. readMx
 * passes a type 5 body that starts with "(" to the parenthesized reader; other bodies are one line
 * per junction and a closing OTU number. Both readers refuse numbers outside 1 .. nOTUs before
 * storing them, and the check for repeated OTUs must follow them because it indexes by those
 * numbers.
 */
#include "tree/TreeMatrix.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"
#include "tree/Words.h"

TTree_mx::TTree_mx(int mmx_type, int mnOTUs)
    : FnOTUs(mnOTUs), Fmx_type(mmx_type), pLevels(mnOTUs), pOTUs(mnOTUs) {}

bool TTree_mx::readMx(TTextCursor& f) {
    bool parenthesized = false;
    if (Fmx_type == 5) {
        f.skipSpace();
        parenthesized = !f.eof() && f.peek() == '(';
    }
    if (parenthesized) {
        f.get();
        readParenthesizedForm(f);
    } else {
        readOrderForm(f);
    }
    checkEachOTUOnce();
    return true;
}

// Every pointer lies in 1 .. nOTUs, so an OTU that is left out makes another one appear twice.
void TTree_mx::checkEachOTUOnce() const {
    std::vector<bool> seen(size_t(FnOTUs) + 1, false);
    for (int k = 1; k <= FnOTUs; ++k) {
        int otu = getIi(k);
        if (seen[size_t(otu)])
            throw ElmkException(Format("OTU %d appears more than once in the tree", otu));
        seen[size_t(otu)] = true;
    }
}

void TTree_mx::readOrderForm(TTextCursor& f) {
    // With a single OTU this loop does not run and only the closing number is read.
    for (int k = 1; k <= FnOTUs - 1; ++k) {
        std::string line = f.readLine();
        std::string word1 = ExtractWord(1, line, " ");
        int pointer = StrToInt(word1);
        double level = StrToFloat(ExtractWord(2, line, " "));
        if (pointer < 1 || pointer > FnOTUs)
            throw ElmkException("Pointer value, " + word1 + ", in tree matrix is out of range");
        putILi(pointer, level, k);
    }
    f.skipSpace();
    if (f.eof()) throw ElmkException("Last pointer value in tree matrix out of range");
    // The last OTU has no junction after it, so its number stands alone.
    std::string item;
    while (!f.eof() && !IsSpaceChar(f.peek()))
        item.push_back(f.get());
    f.skipLine();
    int last = StrToInt(item);
    if (last < 1 || last > FnOTUs)
        throw ElmkException("Last pointer value in tree matrix out of range");
    putILi(last, 0.0, FnOTUs);
}
