#pragma once
#include <QString>

#include <cstdint>
#include <memory>

class QSettings;

// The settings file "Arbolin.ini": sections, keys and text values, each write on disk at once.
// Keys are found without regard to case, as in the INI files users edit by hand.
class TIniFile {
public:
    explicit TIniFile(const QString& fileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    QString fileName() const;
    bool ValueExists(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void EraseSection(const QString& section); // every key of the section, whatever its case

    // Writes made while one lives reach the disk together when the last one ends (a whole
    // options section at once instead of one file rewrite per key).
    class Batch {
    public:
        explicit Batch(TIniFile& ini) : ini_(ini) { ++ini_.batches_; }
        ~Batch() {
            if (--ini_.batches_ == 0) ini_.sync();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        TIniFile& ini_;
    };

private:
    void sync();
    int batches_ = 0;
    QString storedKey(const QString& section, const QString& key) const;
    std::unique_ptr<QSettings> settings_;
};

// Typed access. The default is converted to text and read back like a stored value, so a
// stored text that is not a number raises ElmkException "'<text>' is not a valid ... value".
int ReadIniInt(const TIniFile& ini, const QString& section, const QString& key, int def);
void WriteIniInt(TIniFile& ini, const QString& section, const QString& key, int value);
std::uint8_t ReadIniByte(const TIniFile& ini, const QString& section, const QString& key,
                         std::uint8_t def);
void WriteIniByte(TIniFile& ini, const QString& section, const QString& key, std::uint8_t value);
std::uint32_t ReadIniCardinal(const TIniFile& ini, const QString& section, const QString& key,
                              std::uint32_t def);
void WriteIniCardinal(TIniFile& ini, const QString& section, const QString& key,
                      std::uint32_t value);
double ReadIniFloat(const TIniFile& ini, const QString& section, const QString& key, double def);
void WriteIniFloat(TIniFile& ini, const QString& section, const QString& key, double value);
bool ReadIniBool(const TIniFile& ini, const QString& section, const QString& key, bool def);
void WriteIniBool(TIniFile& ini, const QString& section, const QString& key, bool value);

// Where the settings file lives: beside the program when the first argument is "-E" (any
// case), otherwise in the folder "lmk" of the user's configuration folder.
bool LocalIniSwitch(const QStringList& arguments);
QString IniFolder(bool local);
QString IniFileNameIn(const QString& folder); // folder + "/Arbolin.ini"
