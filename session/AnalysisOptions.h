#pragma once

// The analysis options of the Options menu. Only the decimal character outlives a run of the
// program (it is kept in the settings file); the others start at their defaults every time.
enum class UniformMethodKind { None = 0, Bookstein96 = 2, Complement = 3, Regression = 4 };
enum class ScaleMethodKind { CosRho = 0, Unit = 1 };
enum class ProjectionMethodKind { Orthogonal = 0, Stereographic = 1 };

class AnalysisOptions {
public:
    char DecimalChar() const { return decimalChar_; }
    void setDecimalChar(char c); // also the program-wide number text; not '.' or ',' gives '.'
    char CsvSeparator() const { return decimalChar_ == '.' ? ',' : ';'; }

    bool Flip180 = false;
    bool DetailedListing = false;
    bool WeightedAverage = true;
    ScaleMethodKind ScaleMethod = ScaleMethodKind::Unit;
    ProjectionMethodKind ProjectionMethod = ProjectionMethodKind::Orthogonal;

    UniformMethodKind UniformMethod() const { return uniform_; }
    // Bookstein96 needs the reference on its principal axes: it forces PCA align on and locks
    // the PCA align option; the other methods unlock it and keep its check.
    void setUniformMethod(UniformMethodKind m);
    bool PCAAlign() const { return pcaAlign_; }
    void setPCAAlign(bool on); // ignored while locked by Bookstein96
    bool PCAAlignEnabled() const { return uniform_ != UniformMethodKind::Bookstein96; }

private:
    char decimalChar_ = '.';
    UniformMethodKind uniform_ = UniformMethodKind::Complement;
    bool pcaAlign_ = false;
};
