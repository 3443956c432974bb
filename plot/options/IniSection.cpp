/*
 * Maps typed fields to keys of one INI section, with a reader and a writer that are called the
 * same way, so one list of keys can serve both. The reader uses the field's present value as the
 * default and then overwrites it with the result. Its overloads share one helper that decides
 * whether a bad value raises or is passed over. Colours are plain 32-bit integers and take the int
 * overloads.
 */
#include "plot/options/IniSection.h"

#include "core/ElmkException.h"
#include "plot/options/IniFile.h"

#include <limits>
#include <string>

// The assignment happens only after r() has returned, so a conversion that throws leaves v as it
// was. Exceptions of other types pass through in both modes.
template <class T, class Read> void TIniSectionReader::read(T& v, Read r) const {
    try {
        v = r();
    } catch (const ElmkException&) {
        if (bad_ == BadValue::Raise) throw;
    }
}

void TIniSectionReader::operator()(const char* key, int& v) const {
    read(v, [&] { return ReadIniInt(ini_, section_, key, v); });
}

void TIniSectionReader::operator()(const char* key, bool& v) const {
    read(v, [&] { return ReadIniBool(ini_, section_, key, v); });
}

void TIniSectionReader::operator()(const char* key, double& v) const {
    read(v, [&] { return ReadIniFloat(ini_, section_, key, v); });
}

void TIniSectionReader::operator()(const char* key, TPenStyle& v) const {
    // Two checks can fail here: the text may be no integer, or the integer no line style, such as
    // 5. Both raise ElmkException and so follow the same bad-value rule.
    read(v,
         [&] { return PenStyleFromOrdinal(ReadIniInt(ini_, section_, key, PenStyleOrdinal(v))); });
}

void TIniSectionReader::operator()(const char* key, std::uint16_t& v) const {
    read(v, [&] {
        const int i = ReadIniInt(ini_, section_, key, v);
        // Checked before narrowing: 65536 would otherwise wrap to 0 and -1 to 65535.
        if (i < 0 || i > std::numeric_limits<std::uint16_t>::max())
            throw ElmkException("'" + std::to_string(i) + "' is not a valid integer value");
        return static_cast<std::uint16_t>(i);
    });
}

void TIniSectionWriter::operator()(const char* key, int v) const {
    WriteIniInt(ini_, section_, key, v);
}

void TIniSectionWriter::operator()(const char* key, bool v) const {
    WriteIniBool(ini_, section_, key, v);
}

void TIniSectionWriter::operator()(const char* key, double v) const {
    WriteIniFloat(ini_, section_, key, v);
}

void TIniSectionWriter::operator()(const char* key, TPenStyle v) const {
    WriteIniInt(ini_, section_, key, PenStyleOrdinal(v));
}

void TIniSectionWriter::operator()(const char* key, std::uint16_t v) const {
    // Widening to int loses nothing, and the reader accepts the whole range 0 to 65535 back.
    WriteIniInt(ini_, section_, key, v);
}
