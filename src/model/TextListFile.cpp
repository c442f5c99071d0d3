#include "model/TextListFile.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "platform/AnsiCodePage.h"

#include <QFile>
#include <QFileInfo>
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

bool LoadTextListFileOrWarn(const QString &path, const QString &missingWarning, const QString &unreadableWarning,
                            QStringList &lines)
{
    if (!QFileInfo(path).isFile()) {
        ShowWarning(missingWarning);
        return false;
    }
    if (!LoadTextListFile(path, lines)) {
        ShowWarning(unreadableWarning.arg(path));
        return false;
    }
    return true;
}

bool SaveTextListFile(const QString &path, const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    // The ANSI code page where it holds every character; a list beyond it in
    // UTF-8 behind a byte-order mark, rather than with "?" in their place.
    const QByteArray bytes = platform::toAnsiExactly(text).value_or(QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    // Written beside and renamed over, so that a failed write keeps the old list.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    ShowWarning(QStringLiteral("Не удалось записать файл \"") + path + QStringLiteral("\"!"));
    return false;
}
