#include "io/LmkReader.h"

#include "core/ElmkException.h"
#include "core/Hooks.h"
#include "core/NumberFormat.h"
#include "io/CoordLines.h"
#include "io/LmkOutlines.h"
#include "io/ParamLine.h"
#include "io/Tokens.h"

#include <algorithm>

namespace {

[[noreturn]] void FileError(const std::string& what) {
    throw ElmkException("Error in file,\n" + what);
}

// The parameters given once per specimen.
struct Given {
    bool curves = false, outlines = false, image = false, comment = false, variables = false;
};

class LmkReader {
public:
    LmkReader(TextReader& f, TdataList* list) : f_(f), list_(list) {}

    // Reads the file; false for an empty count value.
    bool run();
    std::unique_ptr<TSpecimen> takeSingle() { return std::move(single_); }

private:
    bool nextParamLine();
    bool readLandmarks(int dims);
    void skipUndigitized(int dims);
    void checkCount(int n, int dims);
    bool readCurves();
    bool readOutlines();
    void readText();
    TSpecimen& current(const char* keyword);
    void once(bool& given, const char* keyword);

    TextReader& f_;
    TdataList* list_;
    std::unique_ptr<TSpecimen> single_;
    std::unique_ptr<TSpecimen> skipped_; // takes the lines of a specimen read with LM=0
    int nSkipped_ = 0;
    TSpecimen* current_ = nullptr;
    Given given_;
    int counter_ = 0;
    int prevN_ = 0;
    bool done_ = false;
    std::string keyword_, value_, rest_;
};

// Reads the next parameter line, skipping blank lines; false at end of file.
bool LmkReader::nextParamLine() {
    for (;;) {
        if (f_.eof()) return false;
        std::string line = f_.readLine();
        if (IsBlankLine(line)) continue;
        SplitParamLine(line, keyword_, value_, rest_);
        return true;
    }
}

bool LmkReader::run() {
    if (list_) list_->setAnyImages(false);
    bool first = true;
    while (!done_ && nextParamLine()) {
        if (first && keyword_ != "LM" && keyword_ != "LM3")
            throw ElmkException("Invalid format: a lmk file must begin with LM= or LM3=");
        first = false;
        bool ok = true;
        if (keyword_ == "LM")
            ok = readLandmarks(2);
        else if (keyword_ == "LM3")
            ok = readLandmarks(3);
        else if (keyword_ == "CURVES")
            ok = readCurves();
        else if (keyword_ == "OUTLINES")
            ok = readOutlines();
        else
            readText();
        if (!ok) return false;
    }
    if (nSkipped_ > 0)
        ErrorBox(nSkipped_ == 1 ? "Skipped 1 specimen with LM=0 (no landmarks digitized)"
                                : Format("Skipped %d specimens with LM=0 (no landmarks digitized)",
                                         nSkipped_));
    return true;
}

void LmkReader::checkCount(int n, int dims) {
    if (prevN_ == 0 && n < 3) {
        if (dims == 2)
            throw ElmkException(
                Format("Error in specimen %d (ID=%s),\ntoo few landmarks (%d)", counter_, "", n));
        throw ElmkException(
            Format("Error in specimen %d (ID=%s),\ntoo few landmarks", counter_, ""));
    }
    if (prevN_ != 0 && n != prevN_) {
        if (dims == 2)
            throw ElmkException(Format("Error in specimen %d, number of landmarks (%d)\nnot the "
                                       "same as for previous specimen (%d)",
                                       counter_, n, prevN_));
        throw ElmkException(Format("Error in specimen %d (ID=%s),\nnumber of landmarks not\nthe "
                                   "same as for previous specimen",
                                   counter_, ""));
    }
}

bool LmkReader::readLandmarks(int dims) {
    ++counter_;
    if (counter_ % 200 == 0) ProcessMessages();
    if (!list_ && single_) {
        done_ = true;
        return true;
    }
    int n = StrToIntChecked(value_);
    if (n == -1) return false;
    if (n == 0) {
        skipUndigitized(dims);
        return true;
    }
    checkCount(n, dims);
    CheckAnnouncedCount(f_, n, dims == 2 ? 4 : 6, dims == 2 ? "LM" : "LM3");
    auto specimen = std::make_unique<TSpecimen>(n, dims);
    if (list_)
        specimen->setID(std::to_string(list_->Count()));
    else if (dims == 2)
        specimen->setID("Ref");
    current_ = specimen.get();
    given_ = Given{};
    if (list_)
        list_->Add(std::move(specimen));
    else
        single_ = std::move(specimen);
    if (dims == 2) {
        ReadXyLines(*current_->xy(), f_);
        current_->Centroids();
        current_->MinMax();
    } else {
        ReadXyzLines(*current_->xyz(), f_);
    }
    prevN_ = n;
    return true;
}

// Digitizing programs write LM=0 for an image not yet digitized: the specimen is left out, and
// its parameter lines go to a specimen that is thrown away.
void LmkReader::skipUndigitized(int dims) {
    ++nSkipped_;
    skipped_ = std::make_unique<TSpecimen>(0, dims);
    current_ = skipped_.get();
    given_ = Given{};
}

TSpecimen& LmkReader::current(const char* keyword) {
    if (!current_) FileError(std::string(keyword) + " given before LM");
    return *current_;
}

void LmkReader::once(bool& given, const char* keyword) {
    if (given) FileError(std::string(keyword) + " given more than once\nfor same specimen");
    given = true;
}

bool LmkReader::readCurves() {
    TSpecimen& specimen = current("CURVES");
    once(given_.curves, "CURVES");
    int c = StrToIntChecked(value_);
    if (c == -1) return false;
    for (int k = 1; k <= c; ++k) {
        if (!nextParamLine() || keyword_ != "POINTS") FileError("POINTS= not found");
        int p = StrToIntChecked(value_);
        if (p == -1) return false;
        try {
            if (p < 0) throw EndOfDataError("negative point count");
            CheckAnnouncedCount(f_, p, 4, "POINTS");
            ReadXyLines(specimen.CreateCurve(p), f_);
        } catch (const EndOfDataError&) {
            throw ElmkException(
                Format("Error in reading curve for specimen %d (ID=%s)", counter_, specimen.ID()));
        }
    }
    return true;
}

bool LmkReader::readOutlines() {
    TSpecimen& specimen = current("OUTLINES");
    once(given_.outlines, "OUTLINES");
    int k = StrToIntChecked(value_);
    if (k == -1) return false;
    specimen.OutlineList() = std::make_unique<TOutlineList>();
    for (int e = 1; e <= k; ++e) {
        if (!nextParamLine() || !IsOutlineKeyword(keyword_))
            FileError("POINTS= or CHAIN= or RADII= not found");
        std::unique_ptr<TOutline> outline;
        try {
            if (!ReadLmkOutline(f_, keyword_, value_, outline)) return false;
        } catch (const EndOfDataError&) {
            throw ElmkException(
                Format("Error in reading outline for specimen %d (ID=%s", counter_, specimen.ID()));
        }
        specimen.OutlineList()->Add(std::move(outline));
    }
    return true;
}

void LmkReader::readText() {
    const std::string& kw = keyword_;
    const std::string joined = value_ + " " + rest_;
    if (kw == "IMAGE") {
        TSpecimen& specimen = current("IMAGE");
        once(given_.image, "IMAGE");
        specimen.setImageFn(Trim(joined));
        if (list_) list_->setAnyImages(true);
    } else if (kw == "ID") {
        current("ID").setID(joined);
    } else if (kw == "COMMENT") {
        TSpecimen& specimen = current("COMMENT");
        once(given_.comment, "COMMENT");
        specimen.setComment(joined);
    } else if (kw == "VARIABLES") {
        TSpecimen& specimen = current("VARIABLES");
        once(given_.variables, "VARIABLES");
        specimen.setVariables(joined);
    } else if (kw == "SCALE") {
        TSpecimen& specimen = current("SCALE");
        if (specimen.scale() != 0) FileError("SCALE given more than once\nfor same specimen");
        std::string v = value_;
        std::replace(v.begin(), v.end(), OtherDecimalChar(), DecimalChar());
        specimen.setScale(StrToFloat(v));
    } else {
        FileError("unrecognized parameter: " + kw);
    }
}

} // namespace

bool ReadLmkFile(TextReader& f, std::unique_ptr<TdataList>& list) {
    if (!list) list = std::make_unique<TdataList>();
    try {
        LmkReader reader(f, list.get());
        if (reader.run()) return true;
    } catch (...) {
        list.reset();
        throw;
    }
    list.reset();
    return false;
}

bool ReadLmkFile(TextReader& f, std::unique_ptr<TSpecimen>& specimen) {
    specimen.reset();
    LmkReader reader(f, nullptr);
    if (!reader.run()) return false;
    specimen = reader.takeSingle();
    return true;
}
