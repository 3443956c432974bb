/*
 * Writes output under a temporary name and moves it onto the target once the data has gone out,
 * with helpers that check free disk space and take file names apart. The constructor creates and
 * opens the temporary file, the caller writes through out(), and commit() must follow, because the
 * destructor deletes the temporary file of an uncommitted object. Failures to create, write or
 * rename reach the caller as ElmkException.
 */
#include "core/SafeFile.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

SafeFile::SafeFile(std::string path) : path_(std::move(path)) {
    std::string pattern = path_ + ".tmp-XXXXXX";
    // mkstemp overwrites the six X characters in place, hence the writable buffer; the finished
    // name is then kept in temp_.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw ElmkException("Cannot create file " + path_);
    ::close(fd);
    temp_ = pattern;
    out_.open(temp_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        // A destructor does not run for an object whose constructor throws, so the file has to be
        // removed here.
        std::remove(temp_.c_str());
        throw ElmkException("Cannot create file " + path_);
    }
}

SafeFile::~SafeFile() {
    if (!committed_) {
        out_.close();
        std::remove(temp_.c_str());
    }
}

void SafeFile::commit() {
    // Flushing first brings errors of buffered data into the stream state before it is sampled;
    // close() can add a failure of its own, which is tested separately.
    out_.flush();
    bool ok = static_cast<bool>(out_);
    out_.close();
    if (!ok || out_.fail()) throw ElmkException("Error writing file " + path_);
    std::error_code ec;
    // Keep the permissions an existing file had; new files get the usual ones.
    if (fs::exists(path_, ec))
        fs::permissions(temp_, fs::status(path_, ec).permissions(), ec);
    else
        fs::permissions(temp_,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read,
                        ec);
    // Both names lie in one folder, so this replaces the target without copying data. If it fails,
    // committed_ is still false and the destructor removes the temporary file.
    fs::rename(temp_, path_, ec);
    if (ec) throw ElmkException("Cannot write file " + path_ + ": " + ec.message());
    committed_ = true;
}

void CheckFreeSpace(const std::string& path, double bytes) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    const fs::space_info space = fs::space(folder, ec);
    if (ec || space.available == static_cast<std::uintmax_t>(-1)) return;
    const double free = static_cast<double>(space.available);
    if (bytes <= free) return;
    constexpr double kMB = 1024.0 * 1024.0;
    throw ElmkException(Format("Not enough disk space for %s: it needs at least %.1f MB, and "
                               "%.1f MB are free",
                               path, bytes / kMB, free / kMB));
}

std::string UpperCase(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string LowerCase(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string FileNamePart(const std::string& path) {
    auto p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string UpperExt(const std::string& path) {
    // The folder is cut off first, so "run.1/data" has no extension; "a.b.tps" gives ".TPS".
    std::string name = FileNamePart(path);
    auto p = name.rfind('.');
    return p == std::string::npos ? std::string() : UpperCase(name.substr(p));
}

bool IsLmkExt(const std::string& upperExt) {
    return upperExt == ".LMK" || upperExt == ".TPS";
}
