/*
 * Takes the first PRETTY_NAME line of the os-release file whose value is not blank. It strips one
 * pair of matching quotes and every backslash. It falls back to "Linux" when the file cannot be
 * read or has no such line.
 */
#include "platform/OsName.h"

#include <QFile>

namespace platform {

QString operatingSystemName(const QString &osReleasePath)
{
    QFile file(osReleasePath);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (!line.startsWith(QStringLiteral("PRETTY_NAME=")))
                continue;
            QString value = line.mid(int(qstrlen("PRETTY_NAME=")));
            if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
                && value.back() == value.front())
                value = value.mid(1, value.size() - 2);
            value.remove(QLatin1Char('\\'));
            if (!value.trimmed().isEmpty())
                return value.trimmed();
        }
    }
    return QStringLiteral("Linux");
}

}  // namespace platform
