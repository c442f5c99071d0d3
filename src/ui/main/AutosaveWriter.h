#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QThread;
class TDocumentSnapshot;

// Writes the autosave copies of the document on a thread of its own, so that
// the window only waits to take the snapshot. The copy is written as the
// document file is saved (temporary file, on the disk, then renamed over).
// One copy at a time: a copy asked for while the last is still written waits
// for it. What came of each copy is handed to the window thread.
class TAutosaveWriter : public QObject {
public:
    // written: on the window thread, with the copy's path and why it was not
    // written (empty when it was).
    explicit TAutosaveWriter(std::function<void(const QString &path, const QString &reason)> written);
    // Waits for a copy being written: the window closes only with the copy
    // on the disk.
    ~TAutosaveWriter() override;

    void Write(const QString &path, const TDocumentSnapshot &snapshot);

private:
    // Until the copy being written, if any, is written.
    void Wait();

    std::function<void(const QString &, const QString &)> FWritten;
    std::unique_ptr<QThread> FThread;
};
