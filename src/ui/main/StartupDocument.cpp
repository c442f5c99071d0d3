/*
 * Turns the first command-line argument into the start document's absolute, cleaned path, and
 * makes that document's folder the current folder.
 */
#include "ui/main/StartupDocument.h"

#include <QDir>
#include <QFileInfo>

QString GetLongPath(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QString();
    return QDir::cleanPath(info.absoluteFilePath());
}

QString TakeStartupDocument(const QStringList &arguments)
{
    // Only the program path was given, so there is no document.
    if (arguments.size() < 2)
        return QString();
    const QString path = GetLongPath(arguments.at(1));
    if (!path.isEmpty())
        QDir::setCurrent(QFileInfo(path).absolutePath());
    return path;
}
