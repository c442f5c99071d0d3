/*
 * Checks the change history dialog: its title, size and fixed-pitch font, and that its list
 * follows one layout, parsed line by line. After a legend and an empty line come blocks of a
 * version heading, a line of dashes and numbered entries, each block ending at an empty line or at
 * the end of the list.
 */
#include "ui/dialogs/HistoryForm.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QtTest>
#include <QVersionNumber>

class HistoryFormTest : public QObject {
    Q_OBJECT

private slots:
    void windowAndFont()
    {
        TfrmHistory form(nullptr);
        QCOMPARE(form.windowTitle(), QStringLiteral("История изменений"));
        QCOMPARE(form.size(), QSize(781, 568));
        auto *list = form.findChild<QListWidget *>(QStringLiteral("lbHistory"));
        QCOMPARE(list->font().pixelSize(), 13);
        QVERIFY(list->font().fixedPitch());
    }

    // Legend, then versions newest first: heading, dashes, numbered marked
    // entries with indented continuation lines, an empty line between versions.
    void historyLayout()
    {
        TfrmHistory form(nullptr);
        auto *list = form.findChild<QListWidget *>(QStringLiteral("lbHistory"));
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        QCOMPARE(lines.value(0), QStringLiteral("     [+] - Добавление          [-] - Удаление          [*] - Исправление"));
        QCOMPARE(lines.value(1), QString());

        // Matches e.g. "Версия 2.17 от" followed by a date; the version is captured for the order
        // check.
        const QRegularExpression heading(QStringLiteral("^Версия (\\d+\\.\\d+) от \\d\\d\\.\\d\\d\\.\\d{4}$"));
        const QRegularExpression entry(QStringLiteral("^ *\\d+\\. \\[[+*-]\\] \\S"));
        QList<QVersionNumber> versions;
        int line = 2;
        while (line < lines.size()) {
            const auto match = heading.match(lines.at(line));
            QVERIFY2(match.hasMatch(), qPrintable(lines.at(line)));
            versions << QVersionNumber::fromString(match.captured(1));
            QVERIFY(QRegularExpression(QStringLiteral("^-+$")).match(lines.value(line + 1)).hasMatch());
            line += 2;
            QVERIFY(entry.match(lines.value(line)).hasMatch());
            // Stops at the empty line between blocks or at the list's end, so the last block needs
            // no trailing empty line.
            while (line < lines.size() && !lines.at(line).isEmpty()) {
                const bool isEntry = entry.match(lines.at(line)).hasMatch();
                QVERIFY2(isEntry || lines.at(line).startsWith(QStringLiteral("      ")), qPrintable(lines.at(line)));
                ++line;
            }
            ++line;
        }
        // With no heading found, value(0) yields an empty version and this comparison fails.
        QCOMPARE(versions.value(0), QVersionNumber(2, 17));
        for (int i = 1; i < versions.size(); ++i)
            QVERIFY(versions.at(i) < versions.at(i - 1));
    }
};

QTEST_MAIN(HistoryFormTest)
#include "tst_historyform.moc"
