#include "platform/DesktopPrograms.h"

#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <future>
#include <map>
#include <mutex>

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

bool lookUpProgramFor(const QString &mimeType)
{
    return desktopEntryExists(queryDesktop({QStringLiteral("query"), QStringLiteral("default"), mimeType}));
}

}  // namespace

bool desktopHasProgramFor(const QString &mimeType)
{
    static std::mutex mutex;
    static std::map<QString, std::shared_future<bool>> answers;
    std::shared_future<bool> answer;
    {
        const std::lock_guard lock(mutex);
        auto &kept = answers[mimeType];
        // Deferred: the first caller to wait looks the type up, the others wait for it.
        if (!kept.valid())
            kept = std::async(std::launch::deferred, lookUpProgramFor, mimeType).share();
        answer = kept;
    }
    return answer.get();
}

ProgramLookAhead::ProgramLookAhead(const QString &fileName)
    : thread(QThread::create([fileName] {
          desktopHasProgramFor(QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name());
      }))
{
    thread->start();
}

ProgramLookAhead::~ProgramLookAhead()
{
    thread->wait();
}

}  // namespace platform
