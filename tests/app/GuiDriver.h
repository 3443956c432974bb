#pragma once
#include "ScriptedDialogs.h"
#include "app/MainWindow.h"
#include "app/ReportWindow.h"

#include <QAction>
#include <QPushButton>
#include <QTextEdit>

#include <memory>

// The real main window with scripted dialogs, driven through its buttons and menu items.
struct GuiDriver {
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<TArbolinF> window;

    explicit GuiDriver(const QStringList& args = {"arbolin"})
        : window(std::make_unique<TArbolinF>(dialogs, args)) {}

    // Clicks a button or triggers a menu item by its object name, answering the next dialog
    // with `answer` when given.
    void press(const char* name, const QString& answer = {}) {
        if (!answer.isNull()) dialogs->answers << answer;
        if (auto* b = window->findChild<QPushButton*>(name)) {
            b->click();
        } else if (auto* a = window->findChild<QAction*>(name)) {
            a->trigger();
        } else {
            QFAIL(qPrintable(QString("no control named ") + name));
        }
    }
    QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }

    // The report lines after the three header lines.
    QStringList reportLines() const {
        QStringList lines = window->ReportWindow()->plainText().split('\n');
        lines.removeLast(); // the text ends with a line break
        return lines.mid(3);
    }
};
