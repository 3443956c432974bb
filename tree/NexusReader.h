#pragma once
#include "core/AddProc.h"
#include "core/Tmatrix.h"
#include "tree/Tnode.h"

#include <memory>
#include <string>

struct TAdditiveTree;

// The reading context of one Nexus file: characters with line ends read as blanks, nested
// [comments], tokens and commands.
class NexusReader {
public:
    explicit NexusReader(std::string text) : text_(std::move(text)) {}
    static NexusReader FromFile(const std::string& fileName);

    char ch() const { return ch_; }
    bool atEnd() const { return atEnd_; }

    // Reads one character; a line end (LF, CRLF or CR) and the end of the file read as a blank.
    void readChar();
    // The current character with any comments at it skipped.
    char currentChar();
    // Skips the comment that starts at the current "[" and reads the character after it.
    void skipComment();
    // The next token: a quoted name, "," or ";", or a run of other characters; empty at the end.
    std::string readToken();
    // Reads tokens through the next ";".
    void skipCommand();
    // The text from the current "(" through the ";" that ends the tree description (or the end
    // of the text), passing over comments and quoted names whole; the ";" is read.
    std::string readDescriptionText();
    // Passes over the quoted name at the current "'" (two quotes in a row stand for one) and
    // appends its text to `text`; the character after the closing quote becomes current.
    void readQuoted(std::string& text);

    // Unlabelled nodes created so far in the current tree description.
    int NodeCounter = 0;

private:
    std::string text_;
    size_t pos_ = 0;
    char ch_ = ' ';
    bool atEnd_ = false;
};

// Reads one tree description from the current "(" through the ";" that ends it, building the
// nodes below current (the root). Tips and internal nodes keep their labels as names; a tip
// labelled with an OTU number takes it as its ID, any other node gets -k as the k-th such node
// created. Raises ElmkException for a description it cannot build.
void ParseTreeDescription(NexusReader& reader, Tnode* current);

// Reads a whole Nexus file with the tips as OTU numbers. Every TREE or UTREE command builds a
// new tree into `tree` (the last one stays); the last TRANSLATE command gives TranslateLabels.
// A description that cannot be built is shown in the warning box and reading goes on. Returns
// true at the end of the file; errors raise ElmkException.
bool ReadNexusTree(const std::string& fileName, TAdditiveTree& tree,
                   std::unique_ptr<TStringList>& TranslateLabels, const AddProc& report,
                   bool DetailedListing);
// The same on a text already in memory.
bool ReadNexusText(std::string text, TAdditiveTree& tree,
                   std::unique_ptr<TStringList>& TranslateLabels, const AddProc& report,
                   bool DetailedListing);
