#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Types the text key by key; unlike QTest::keyClicks it takes letters outside
// ASCII too (Cyrillic names, descriptions).
inline void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
