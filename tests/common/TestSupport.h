#pragma once
#include <filesystem>
#include <string>
#include <vector>

// A fresh folder for one test, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }
    // Names of the files in the folder, sorted.
    std::vector<std::string> files() const;

private:
    std::filesystem::path path_;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& text);

// Collects the warning boxes shown while it lives.
class WarningCatcher {
public:
    WarningCatcher();
    ~WarningCatcher();
    std::vector<std::string> messages;
};

// Sets the decimal character for its lifetime.
class DecimalCharScope {
public:
    explicit DecimalCharScope(char c);
    ~DecimalCharScope();

private:
    char old_;
};
