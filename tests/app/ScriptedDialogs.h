#pragma once
#include "app/FileDialogs.h"

#include <QColor>
#include <QList>
#include <QPrinter>
#include <QStringList>
#include <QUrl>

// Answers the program's dialogs from a script and records what was asked.
class ScriptedDialogs : public TUserDialogs {
public:
    QStringList answers; // next file names; an empty entry cancels
    QList<TFileRequest> requests;
    QStringList captions, messages;
    QList<QUrl> urls;
    QStringList printFiles; // PDF files the next print dialogs choose; an empty entry cancels
    QList<QColor> colors;   // the next colour dialogs' choices; an invalid colour cancels

    QString openFile(QWidget*, const TFileRequest& r) override { return next(r); }
    QString saveFile(QWidget*, const TFileRequest& r) override { return next(r); }
    void messageBox(QWidget*, const QString& caption, const QString& text) override {
        captions << caption;
        messages << text;
    }
    void openUrl(const QUrl& url) override { urls << url; }
    bool print(QWidget*, QPrinter& printer) override {
        const QString file = printFiles.isEmpty() ? QString() : printFiles.takeFirst();
        if (file.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    }
    QColor chooseColor(QWidget*, const QColor&) override {
        return colors.isEmpty() ? QColor() : colors.takeFirst();
    }

private:
    QString next(const TFileRequest& r) {
        requests << r;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};
