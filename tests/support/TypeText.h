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

// Ctrl+V as the X server delivers it, with the control character as its text
// (QTest would give the letter, which the number edits' key filters drop).
inline void PasteKeys(QWidget *widget)
{
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
}
