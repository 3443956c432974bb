#include "AppTestMain.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>
#include <map>

std::map<QString, std::function<QObject*()>>& AppSuites() {
    static std::map<QString, std::function<QObject*()>> suites;
    return suites;
}

// tests_app [Suite] [Qt Test options]: runs one suite, or all of them.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // settings go to a test folder, not the user's
    QStringList args = QApplication::arguments();
    QString only;
    if (args.size() > 1 && AppSuites().count(args.at(1))) only = args.takeAt(1);
    int failures = 0;
    for (const auto& [name, make] : AppSuites()) {
        if (!only.isEmpty() && name != only) continue;
        std::unique_ptr<QObject> suite(make());
        failures += QTest::qExec(suite.get(), args);
    }
    return failures == 0 ? 0 : 1;
}
