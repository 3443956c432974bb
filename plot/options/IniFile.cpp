/*
 * Stores text values in an INI file through QSettings and builds typed access for integers, bytes,
 * cardinals, floats and booleans on top of it. Reading, writing and the existence check go through
 * storedKey, which turns a section and key in any case into the spelling the file already uses. A
 * write or erase is synced at once while batches_ is 0; otherwise it waits until the last Batch
 * ends. The typed readers pass their default as text, so a default and a stored value take the
 * same conversion. The last functions work out the folder and path of the file.
 */
#include "plot/options/IniFile.h"

#include "core/ElmkException.h"
#include "core/NumberFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

TIniFile::TIniFile(const QString& fileName)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
TIniFile::~TIniFile() = default;

QString TIniFile::fileName() const {
    return settings_->fileName();
}

// Returns the path "group/key" as spelled in the file, or an empty string when there is no such
// key. For a stored [Plot] with radius=3, asking for "PLOT" and "Radius" gives "Plot/radius". A
// matching group without the key does not end the search, since another group may differ from it
// only in case.
QString TIniFile::storedKey(const QString& section, const QString& key) const {
    for (const QString& g : settings_->childGroups()) {
        if (g.compare(section, Qt::CaseInsensitive) != 0) continue;
        settings_->beginGroup(g);
        // The keys are copied out so that the group can be closed before any return; a group left
        // open would prefix later calls on settings_.
        const QStringList keys = settings_->childKeys();
        settings_->endGroup();
        for (const QString& k : keys)
            if (k.compare(key, Qt::CaseInsensitive) == 0) return g + '/' + k;
    }
    return {};
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    return !storedKey(section, key).isEmpty();
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const QString k = storedKey(section, key);
    if (k.isEmpty()) return def;
    // A hand-written value with a comma in it (DecimalChar=,) comes back as a list.
    const QVariant v = settings_->value(k);
    // Joining restores the text: "1,2" arrives as the list "1", "2" and leaves as "1,2". toString
    // on a list of several items would give an empty string.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(',');
    return v.toString();
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QString k = storedKey(section, key);
    // An existing key keeps its spelling, so writing "radius" over a stored "Radius" replaces the
    // value and adds no second key. A new key takes the caller's spelling.
    settings_->setValue(k.isEmpty() ? section + '/' + key : k, value);
    if (batches_ == 0) sync();
}

void TIniFile::sync() {
    // QSettings writes its pending changes here and also picks up changes that other programs made
    // to the file.
    settings_->sync();
}

void TIniFile::EraseSection(const QString& section) {
    // childGroups returns a list of its own, so removing groups inside the loop does not disturb
    // the iteration. Groups that differ only in case are all removed.
    for (const QString& g : settings_->childGroups())
        if (g.compare(section, Qt::CaseInsensitive) == 0) settings_->remove(g);
    if (batches_ == 0) sync();
}

namespace {
std::string Text(const TIniFile& ini, const QString& section, const QString& key,
                 const QString& def) {
    return ini.ReadString(section, key, def).toStdString();
}

// Reads an integer and accepts it only from lo to hi, both included. The work is done in 64 bits
// so that the full unsigned 32-bit range fits before the caller narrows the result.
long long ReadRanged(const TIniFile& ini, const QString& section, const QString& key, long long def,
                     long long lo, long long hi) {
    const std::string t = Text(ini, section, key, QString::number(def));
    const QString q = QString::fromStdString(t).trimmed();
    bool ok = false;
    const long long v = q.toLongLong(&ok);
    // Empty text fails the conversion and is refused like any other non-number. The message quotes
    // the text before trimming. For a byte, "255" passes and "256" throws rather than wrapping to
    // 0.
    if (!ok || v < lo || v > hi) throw ElmkException("'" + t + "' is not a valid integer value");
    return v;
}
} // namespace

int ReadIniInt(const TIniFile& ini, const QString& section, const QString& key, int def) {
    return StrToInt(Text(ini, section, key, QString::number(def)));
}
void WriteIniInt(TIniFile& ini, const QString& section, const QString& key, int value) {
    ini.WriteString(section, key, QString::number(value));
}

std::uint8_t ReadIniByte(const TIniFile& ini, const QString& section, const QString& key,
                         std::uint8_t def) {
    return static_cast<std::uint8_t>(ReadRanged(ini, section, key, def, 0, 255));
}
void WriteIniByte(TIniFile& ini, const QString& section, const QString& key, std::uint8_t value) {
    ini.WriteString(section, key, QString::number(value));
}

std::uint32_t ReadIniCardinal(const TIniFile& ini, const QString& section, const QString& key,
                              std::uint32_t def) {
    return static_cast<std::uint32_t>(ReadRanged(ini, section, key, def, 0, 0xFFFFFFFFLL));
}
void WriteIniCardinal(TIniFile& ini, const QString& section, const QString& key,
                      std::uint32_t value) {
    ini.WriteString(section, key, QString::number(value));
}

double ReadIniFloat(const TIniFile& ini, const QString& section, const QString& key, double def) {
    // The default passes through three decimals: 0.03 becomes " 0.030" and reads back as 0.03,
    // while finer digits of a default are rounded off. A stored value is not reformatted.
    return StrToFloat(Text(ini, section, key, QString::fromStdString(Format("%6.3f", def))));
}
void WriteIniFloat(TIniFile& ini, const QString& section, const QString& key, double value) {
    ini.WriteString(section, key, QString::fromStdString(FloatToStr(value)));
}

// Never rejects a text: "true", "Yes" and "1" count as true and anything else as false. The
// default matters only when the key is missing, so an unknown word gives false even where the
// default is true.
bool ReadIniBool(const TIniFile& ini, const QString& section, const QString& key, bool def) {
    const QString t = ini.ReadString(section, key, def ? "1" : "0");
    return t.compare("TRUE", Qt::CaseInsensitive) == 0 ||
           t.compare("YES", Qt::CaseInsensitive) == 0 || t == "1";
}
void WriteIniBool(TIniFile& ini, const QString& section, const QString& key, bool value) {
    ini.WriteString(section, key, value ? "True" : "False");
}

bool LocalIniSwitch(const QStringList& arguments) {
    // Item 0 is the program itself, so the switch is item 1; the size is tested first because at()
    // requires a valid index.
    return arguments.size() > 1 && arguments.at(1).toUpper() == "-E";
}

QString IniFolder(bool local) {
    if (local) return QCoreApplication::applicationDirPath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/lmk";
}

QString IniFileNameIn(const QString& folder) {
    // cleanPath drops a doubled separator, so the folder may end in a slash: "cfg/" gives
    // "cfg/Arbolin.ini".
    return QDir::cleanPath(folder + "/Arbolin.ini");
}
