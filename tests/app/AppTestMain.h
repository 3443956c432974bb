#pragma once
#include "plot/options/IniFile.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

std::map<QString, std::function<QObject*()>>& AppSuites();

// Registers a Qt Test class under its name, run by "tests_app <name>".
#define APP_TEST_SUITE(Class)                                                                      \
    static const bool registered##Class = [] {                                                     \
        AppSuites()[#Class] = [] { return static_cast<QObject*>(new Class); };                     \
        return true;                                                                               \
    }();

// Starts a test with no settings file.
inline void ResetSettings() {
    QFile::remove(IniFileNameIn(IniFolder(false)));
}

inline QString SharedDir() {
    return QStringLiteral(ARBOLIN_SHARED_DIR);
}
inline QString FixturesDir() {
    return QStringLiteral(ARBOLIN_FIXTURES_DIR);
}
