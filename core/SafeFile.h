#pragma once
#include <fstream>
#include <string>

// Writes a file through a temporary file in the same folder. Only commit() replaces the target,
// so a refused or failed write leaves whatever was on disk before untouched.
class SafeFile {
public:
    explicit SafeFile(std::string path); // raises ElmkException when the folder is not writable
    ~SafeFile();                         // removes the temporary file unless committed
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    std::ostream& out() { return out_; }
    void commit(); // raises ElmkException when the data could not be written

private:
    std::string path_;
    std::string temp_;
    std::ofstream out_;
    bool committed_ = false;
};

// Raises ElmkException when the disk that is to hold path has less than `bytes` free, so that
// a file that cannot fit is refused before anything is written. Does nothing when the free
// space cannot be found out.
void CheckFreeSpace(const std::string& path, double bytes);

// The extension of a file name in upper case, with its point (".VNX"); empty when none.
std::string UpperExt(const std::string& path);
// ".LMK" or ".TPS": both extensions hold the LMK layout, read and written alike.
bool IsLmkExt(const std::string& upperExt);
// The file name without its folder.
std::string FileNamePart(const std::string& path);
std::string UpperCase(std::string s);
std::string LowerCase(std::string s);
