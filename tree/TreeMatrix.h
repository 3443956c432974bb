#pragma once
#include "core/Tmatrix.h"
#include "core/Vectors.h"
#include "tree/TextCursor.h"

#include <memory>
#include <string>

// An ultrametric tree as a VNX tree matrix (types 5 and 6): the OTUs in the order in which they
// appear along the drawn tree, with the level of the junction between each OTU and the next.
// Positions are 1-based.
class TTree_mx {
public:
    TTree_mx(int mmx_type, int mnOTUs);

    int nOTUs() const { return FnOTUs; }
    int mx_type() const { return Fmx_type; }

    double getLi(int i) const { return pLevels.geti(i); }
    int getIi(int i) const { return pOTUs.geti(i); }
    void putIi(int II, int i) { pOTUs.Puti(i, II); }
    void putLi(double LL, int i) { pLevels.Puti(i, LL); }
    void putILi(int II, double LL, int i) {
        putIi(II, i);
        putLi(LL, i);
    }

    // OTU labels in OTU-number order; null when the file has none.
    std::unique_ptr<TStringList>& RowLabel() { return FRowLabel; }
    const TStringList* RowLabel() const { return FRowLabel.get(); }

    // Reads the body of a tree matrix (after the header and label lines). Returns true when the
    // whole body was read; errors raise ElmkException, also when an OTU appears more than once.
    bool readMx(TTextCursor& f);

private:
    void readOrderForm(TTextCursor& f);
    void readParenthesizedForm(TTextCursor& f);
    void checkEachOTUOnce() const;

    int FnOTUs;
    int Fmx_type;
    TVect pLevels;
    TiVect pOTUs;
    std::unique_ptr<TStringList> FRowLabel;
};

// A work entry of the parenthesized form.
struct TStackRecord {
    double Level = 0;    // accumulated level of a finished sibling
    double Previous = 0; // level saved before that sibling was built
    int Sum = 0;         // nesting depth at which the entry was made
    int Slot = 0;        // position of the last OTU placed when the entry was made
};

// Reads a whole VNX tree matrix file into TreeMx. Returns false (and leaves TreeMx untouched)
// when the file holds no header. nSpecimens > 0 is checked against the number of rows.
bool OpenTreeMatrixFile(const std::string& fileName, int nSpecimens,
                        std::unique_ptr<TTree_mx>& TreeMx);
