#pragma once
#include "app/widgets/UserDialogs.h"

#include <QColor>
#include <QList>
#include <QPrinter>
#include <QStringList>
#include <QUrl>

#include <tuple>

// Answers the program's dialogs from a script and records what was asked.
class ScriptedDialogs : public UserDialogs {
public:
    QStringList answers; // next file names; an empty entry cancels; "*" takes the suggested
                         // name in `folder`
    QString folder;
    QList<FileRequest> requests;
    QStringList captions, messages;
    QStringList questions;
    QList<bool> replies; // answers to the next questions; No when none is left
    QList<int> choices;  // next items chosen; none left: the first
    QList<QStringList> itemLists;
    QList<QUrl> urls;
    bool urlsOpen = true;   // whether the desktop has a handler for the addresses
    QStringList printFiles; // PDF files the next print dialogs choose; an empty entry cancels
    QList<QColor> colors;   // the next colour dialogs' choices; an invalid colour cancels
    QList<QPair<int, QColor>> fonts;        // the next label fonts chosen; none left cancels
    QList<QPair<int, quint64>> signalTests; // permutations and seed; none left cancels
    QList<int> offeredPermutations;         // what the signal dialogs offered
    QList<QStringList> columnLists;         // the columns offered by each group-column choice
    QList<QPair<int, int>> columnChoices;   // key and group chosen (-1: cancel); none left:
                                            // the preselection
    QList<QPair<int, int>> preselections;   // key and group preselected by each choice
    QStringList texts;                      // the next lines of text typed; none left cancels

    QString openFile(QWidget*, const FileRequest& r) override { return next(r); }
    QString saveFile(QWidget*, const FileRequest& r) override { return next(r); }
    void messageBox(QWidget*, const QString& caption, const QString& text) override {
        captions << caption;
        messages << text;
    }
    bool question(QWidget*, const QString& caption, const QString& text) override {
        captions << caption;
        questions << text;
        return !replies.isEmpty() && replies.takeFirst();
    }
    int chooseItem(QWidget*, const QString&, const QString&, const QStringList& items) override {
        itemLists << items;
        return choices.isEmpty() ? 0 : choices.takeFirst();
    }
    bool openUrl(const QUrl& url) override {
        urls << url;
        return urlsOpen;
    }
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

    bool chooseLabelFont(QWidget*, int& pointSize, QColor& color) override {
        if (fonts.isEmpty()) return false;
        std::tie(pointSize, color) = fonts.takeFirst();
        return true;
    }

    bool signalTest(QWidget*, int& permutations, std::uint64_t& seed) override {
        offeredPermutations << permutations;
        if (signalTests.isEmpty()) return false;
        const auto [n, s] = signalTests.takeFirst();
        permutations = n;
        seed = s;
        return true;
    }

    bool chooseGroupColumns(QWidget*, const QStringList& columns, int& key, int& group) override {
        columnLists << columns;
        preselections << qMakePair(key, group);
        if (columnChoices.isEmpty()) return true;
        const auto [k, g] = columnChoices.takeFirst();
        if (k < 0) return false;
        key = k;
        group = g;
        return true;
    }
    bool askText(QWidget*, const QString&, const QString& label, QString& text) override {
        questions << label;
        if (texts.isEmpty()) return false;
        text = texts.takeFirst();
        return true;
    }

private:
    QString next(const FileRequest& r) {
        requests << r;
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        return answer == "*" ? folder + "/" + r.suggestedName : answer;
    }
};
