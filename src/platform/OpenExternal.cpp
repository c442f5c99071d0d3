#include "platform/OpenExternal.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

// The desktop's queries read a few small files; a busy machine may still
// take seconds over them.
constexpr int QueryTimeoutMs = 20000;

// The first line that xdg-mime prints for the query, without the parameters
// that some versions add after ";"; empty when it fails or prints nothing.
QString queryDesktop(const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (program.isEmpty())
        return {};
    QProcess process;
    // No input: a query that asked the user would wait for ever.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(QueryTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    return output.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(';'), 0, 0).trimmed();
}

// Whether the desktop entry that xdg-mime named is there, where xdg-open
// looks for it: in the applications folders, under its own name or with its
// vendor prefix as a folder. A cache of types may name a program that is gone.
bool desktopEntryExists(const QString &name)
{
    if (name.isEmpty())
        return false;
    const auto located = [](const QString &entry) {
        return !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry).isEmpty();
    };
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    return located(name) || (dash > 0 && located(QString(name).replace(dash, 1, QLatin1Char('/'))));
}

class SystemOpener final : public ExternalOpener {
public:
    bool start(const QString &program, const QStringList &arguments) const override
    {
        if (program.isEmpty())
            return false;
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setStandardInputFile(QProcess::nullDevice());
        return process.startDetached();
    }

    // The same look-up as xdg-open's own: the file's MIME type, then the
    // default program for that type and its desktop entry. xdg-open cannot be
    // asked instead: when it finds a program it waits for it to end, and when
    // it finds none it tries any browser there is.
    bool hasProgramFor(const QString &path) const override
    {
        const QString type = queryDesktop({QStringLiteral("query"), QStringLiteral("filetype"), path});
        return !type.isEmpty()
            && desktopEntryExists(queryDesktop({QStringLiteral("query"), QStringLiteral("default"), type}));
    }
};

const ExternalOpener *installed = nullptr;

}  // namespace

const ExternalOpener &externalOpener()
{
    static const SystemOpener systemOpener;
    return installed ? *installed : systemOpener;
}

void setExternalOpener(const ExternalOpener *replacement)
{
    installed = replacement;
}

QString desktopOpenCommand()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return found.isEmpty() ? QStringLiteral("xdg-open") : found;
}

bool openFileWithAssociatedProgram(const QString &path)
{
    const ExternalOpener &opener = externalOpener();
    return opener.hasProgramFor(path) && opener.start(desktopOpenCommand(), {path});
}

}  // namespace platform
