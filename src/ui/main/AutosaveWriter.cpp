#include "ui/main/AutosaveWriter.h"

#include "model/DocumentFile.h"
#include "model/DocumentSnapshot.h"

#include <QCoreApplication>
#include <QThread>

TAutosaveWriter::TAutosaveWriter(std::function<void(const QString &, const QString &)> written)
    : FWritten(std::move(written))
{
}

TAutosaveWriter::~TAutosaveWriter()
{
    Wait();
}

namespace {

// More copies of one name in one second than any office makes.
constexpr int CopyNames = 1000;

}  // namespace

void TAutosaveWriter::Write(const std::function<QString(int)> &copyName, const TDocumentSnapshot &snapshot)
{
    Wait();
    auto path = std::make_shared<QString>();
    auto reason = std::make_shared<QString>();
    FThread.reset(QThread::create([copyName, snapshot, path, reason] {
        *reason = WriteNewDocumentFile(copyName, CopyNames, snapshot, *path);
        if (path->isEmpty())
            *path = copyName(1);
    }));
    // Delivered through the window thread's events, after the thread has ended.
    connect(FThread.get(), &QThread::finished, this, [this, path, reason] { FWritten(*path, *reason); });
    FThread->start();
}

void TAutosaveWriter::Finish()
{
    Wait();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TAutosaveWriter::Wait()
{
    if (FThread)
        FThread->wait();
}
