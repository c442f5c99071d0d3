#include "model/TextListFile.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "platform/AnsiCodePage.h"

#include <QFile>
#include <QSaveFile>

bool LoadTextListFile(const QString &path, QStringList &lines)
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

bool SaveTextListFile(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += platform::toAnsi(line) + "\r\n";
    // Written beside and renamed over, so that a failed write keeps the old list.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    ShowWarning(QStringLiteral("Не удалось записать файл \"") + path + QStringLiteral("\"!"));
    return false;
}
