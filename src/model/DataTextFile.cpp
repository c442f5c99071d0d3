/*
 * Reads and writes line lists as whole files, decoding and encoding through the platform's ANSI
 * helpers.
 */
#include "model/DataTextFile.h"

#include "output/TextLines.h"
#include "platform/AnsiCodePage.h"

#include <QFile>
#include <QSaveFile>

bool ReadDataTextFile(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    lines = SplitTextLines(platform::fromAnsiUnlessBom(bytes));
    return true;
}

bool WriteDataTextFile(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += platform::toAnsi(line) + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    // The bytes are built before the file opens; commit renames the finished file into place and
    // also fails after a failed write.
    return file.commit();
}
