#pragma once
#include "plot/options/PlotPens.h"

#include <QString>

#include <cstdint>

class TIniFile;

// Reads the keys of one section of the settings file into fields that hold their defaults: a
// missing key leaves the default in place. A stored text that is not a valid value raises
// ElmkException ("'<text>' is not a valid ... value"), or with KeepDefault leaves the default.
class TIniSectionReader {
public:
    enum class BadValue { Raise, KeepDefault };
    TIniSectionReader(const TIniFile& ini, QString section, BadValue bad = BadValue::Raise)
        : ini_(ini), section_(std::move(section)), bad_(bad) {}

    void operator()(const char* key, int& v) const;
    void operator()(const char* key, bool& v) const;
    void operator()(const char* key, double& v) const;
    void operator()(const char* key, TPenStyle& v) const;
    void operator()(const char* key, std::uint16_t& v) const;

private:
    template <class T, class Read> void read(T& v, Read r) const;

    const TIniFile& ini_;
    QString section_;
    BadValue bad_;
};

// Writes fields under their keys in one section of the settings file.
class TIniSectionWriter {
public:
    TIniSectionWriter(TIniFile& ini, QString section) : ini_(ini), section_(std::move(section)) {}

    void operator()(const char* key, int v) const;
    void operator()(const char* key, bool v) const;
    void operator()(const char* key, double v) const;
    void operator()(const char* key, TPenStyle v) const;
    void operator()(const char* key, std::uint16_t v) const;

private:
    TIniFile& ini_;
    QString section_;
};
