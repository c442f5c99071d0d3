#include "ui/main/StartupDocument.h"

#include "ui/main/MainForm.h"

#include <QDir>
#include <QFileInfo>

QString GetLongPath(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QString();
    return QDir::cleanPath(info.absoluteFilePath());
}

void TakeStartupDocument(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return;
    StartupFileName = GetLongPath(arguments.at(1));
    if (!StartupFileName.isEmpty())
        QDir::setCurrent(QFileInfo(StartupFileName).absolutePath());
}
