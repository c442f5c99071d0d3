#include "ui/main/AutosaveWriter.h"

#include "model/DocumentFile.h"
#include "model/DocumentSnapshot.h"

#include <QThread>

TAutosaveWriter::TAutosaveWriter(std::function<void(const QString &, const QString &)> written)
    : FWritten(std::move(written))
{
}

TAutosaveWriter::~TAutosaveWriter()
{
    Wait();
}

void TAutosaveWriter::Write(const QString &path, const TDocumentSnapshot &snapshot)
{
    Wait();
    auto reason = std::make_shared<QString>();
    FThread.reset(QThread::create([path, snapshot, reason] { *reason = WriteDocumentFile(path, snapshot); }));
    // Delivered through the window thread's events, after the thread has ended.
    connect(FThread.get(), &QThread::finished, this, [this, path, reason] { FWritten(path, *reason); });
    FThread->start();
}

void TAutosaveWriter::Wait()
{
    if (FThread)
        FThread->wait();
}
