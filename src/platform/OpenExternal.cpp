#include "platform/OpenExternal.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

class SystemOpener final : public ExternalOpener {
public:
    bool start(const QString &program, const QStringList &arguments) const override
    {
        return !program.isEmpty() && QProcess::startDetached(program, arguments);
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
    return externalOpener().start(desktopOpenCommand(), {path});
}

}  // namespace platform
