#include "platform/OpenExternal.h"

#include "platform/DesktopPrograms.h"

#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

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
        return desktopHasProgramFor(QMimeDatabase().mimeTypeForFile(path).name());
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
