/*
 * Loads and saves the look of the morphospace window through one list of keys. EachSetting walks
 * that list and hands each key and field to a callback, which reads when loading and writes when
 * saving. Loading starts from MorphospaceWindowDefaults, so a field's current value serves as its
 * default.
 */
#include "app/MorphospaceSettings.h"

#include "plot/options/IniFile.h"

namespace {
const QString Section = "Morphospace";

// Every setting once: its key and its field, for reading and writing alike.
template <class Style, class IntField, class BoolField>
void EachSetting(Style& s, IntField onInt, BoolField onBool) {
    onInt("BackgroundColor", s.BackgroundColor);
    onInt("AxesColor", s.AxesColor);
    onInt("OtuColor", s.OtuColor);
    onInt("HtuColor", s.HtuColor);
    onInt("TreeColor", s.TreeColor);
    onInt("LabelColor", s.LabelColor);
    onInt("OtuRadius", s.OtuRadius);
    onInt("HtuRadius", s.HtuRadius);
    onInt("TreeWidth", s.TreeWidth);
    onInt("LabelHeight", s.LabelHeight);
    onBool("ShowLabels", s.ShowLabels);
    onBool("ShowTree", s.ShowTree);
}

// The exception is caught for each key separately, so one unreadable value falls back to def while
// the others still load.
template <class T, class Read> T ReadKept(const TIniFile& ini, const char* key, T def, Read read) {
    try {
        return read(ini, Section, key, def);
    } catch (const std::exception&) {
        return def;
    }
}
} // namespace

TMorphospaceStyle MorphospaceWindowDefaults() {
    TMorphospaceStyle s;
    s.ShowLabels = false;
    return s;
}

TMorphospaceStyle LoadMorphospaceStyle(const TIniFile& ini) {
    TMorphospaceStyle s = MorphospaceWindowDefaults();
    EachSetting(
        s, [&ini](const char* key, auto& v) { v = ReadKept(ini, key, v, ReadIniInt); },
        [&ini](const char* key, bool& v) { v = ReadKept(ini, key, v, ReadIniBool); });
    return s;
}

void SaveMorphospaceStyle(TIniFile& ini, const TMorphospaceStyle& style) {
    // The copy is needed because the bool callback takes bool&, which cannot bind to a field of a
    // const style.
    TMorphospaceStyle s = style;
    EachSetting(
        s, [&ini](const char* key, auto& v) { WriteIniInt(ini, Section, key, v); },
        [&ini](const char* key, bool& v) { WriteIniBool(ini, Section, key, v); });
}
