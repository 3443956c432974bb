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
    QList<QUrl> urls;

    QString openFile(QWidget*, const TFileRequest& r) override { return next(r); }
    QString saveFile(QWidget*, const TFileRequest& r) override { return next(r); }
    void messageBox(QWidget*, const QString& caption, const QString& text) override {
        captions << caption;
        messages << text;
    }
    void openUrl(const QUrl& url) override { urls << url; }

private:
    QString next(const TFileRequest& r) {
        requests << r;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};
