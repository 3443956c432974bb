#pragma once
#include "app/FileDialogs.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// Answers the program's dialogs from a script and records what was asked.
class ScriptedDialogs : public TUserDialogs {
public:
    QStringList answers; // next file names; an empty entry cancels
    QList<TFileRequest> requests;
    QStringList captions, messages;
    QList<bool> yesNo;  // next answers to questions; none left: No
    QList<int> choices; // next items chosen; none left: the first
    QStringList questions;
    QList<QStringList> itemLists;
    QList<QUrl> urls;

    QString openFile(QWidget*, const TFileRequest& r) override { return next(r); }
    QString saveFile(QWidget*, const TFileRequest& r) override { return next(r); }
    void messageBox(QWidget*, const QString& caption, const QString& text) override {
        captions << caption;
        messages << text;
    }
    bool question(QWidget*, const QString&, const QString& text) override {
        questions << text;
        return yesNo.isEmpty() ? false : yesNo.takeFirst();
    }
    int chooseItem(QWidget*, const QString&, const QString&, const QStringList& items) override {
        itemLists << items;
        return choices.isEmpty() ? 0 : choices.takeFirst();
    }
    void openUrl(const QUrl& url) override { urls << url; }

private:
    QString next(const TFileRequest& r) {
        requests << r;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};
