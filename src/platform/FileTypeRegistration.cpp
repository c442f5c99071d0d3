#include "platform/FileTypeRegistration.h"

#include "platform/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

#include <algorithm>

namespace platform {
namespace {

// Writes the file only when its content differs; true when it was written.
bool writeIfChanged(const QString &path, const QByteArray &content)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return false;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

// Runs a tool with an argument list (never through a shell); failures ignored.
void runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (process.waitForStarted(5000))
        process.waitForFinished(30000);
}

QByteArray mimeTypeXml()
{
    return QByteArrayLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"")
           + DocumentMimeType
           + QByteArrayLiteral("\">\n"
                               "    <comment>")
           + QStringLiteral("Документ Тервалин").toUtf8()
           + QByteArrayLiteral("</comment>\n"
                               "    <glob pattern=\"*.tvk\"/>\n"
                               "  </mime-type>\n"
                               "</mime-info>\n");
}

QByteArray desktopEntry(const QString &programFilePath)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Тервалин\n");
    text += QStringLiteral("Comment=Документ Тервалин\n");
    text += QStringLiteral("Exec=") + desktopExecLine(programFilePath) + QLatin1Char('\n');
    text += QStringLiteral("MimeType=") + QLatin1String(DocumentMimeType) + QStringLiteral(";\n");
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("NoDisplay=true\n");
    return text.toUtf8();
}

}  // namespace

QString desktopExecLine(const QString &programFilePath)
{
    // The path is quoted only when it holds a character that the desktop
    // entry rules reserve: xdg-open without a desktop environment takes the
    // first word of the line as the program, quotes and all.
    static const QString reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    const bool quoted = std::any_of(programFilePath.begin(), programFilePath.end(),
                                    [](QChar c) { return reserved.contains(c); });
    QString argument;
    for (const QChar c : programFilePath) {
        // Inside double quotes " ` $ and \ take a backslash.
        if (quoted && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')))
            argument += QLatin1Char('\\');
        argument += c;
    }
    // Then the rules of every value: a backslash doubled, line breaks and
    // tabs escaped (a raw line break would end the line), and a literal
    // percent sign written twice.
    argument.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    argument.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    argument.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    argument.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (quoted)
        argument = QLatin1Char('"') + argument + QLatin1Char('"');
    return argument + QStringLiteral(" %f");
}

void RegisterFileType(const QString &programFilePath)
{
    const QString dataHome = xdgDataHome();
    if (dataHome.isEmpty())
        return;
    const QString mimeFolder = dataHome + QStringLiteral("/mime");
    if (writeIfChanged(mimeFolder + QStringLiteral("/packages/tervalin.xml"), mimeTypeXml()))
        runTool(QStringLiteral("update-mime-database"), {mimeFolder});
    const QString applicationsFolder = dataHome + QStringLiteral("/applications");
    if (writeIfChanged(applicationsFolder + QStringLiteral("/tervalin.desktop"), desktopEntry(programFilePath)))
        runTool(QStringLiteral("update-desktop-database"), {applicationsFolder});
}

}  // namespace platform
