#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QThread;
class TDocumentSnapshot;

// Writes the autosave copies of the document on a thread of its own, so that
// the window only waits to take the snapshot. A copy is whole and on the disk
// before it is named, and it takes a name no file holds: another program's
// copy of a document of the same name, made in the same second, stays.
// One copy at a time: a copy asked for while the last is still written waits
// for it. What came of each copy is handed to the window thread.
class TAutosaveWriter : public QObject {
public:
    // written: on the window thread, with the copy's path (the first name
    // when none was taken) and why it was not written (empty when it was).
    explicit TAutosaveWriter(std::function<void(const QString &path, const QString &reason)> written);
    // Waits for a copy being written: the window closes only with the copy
    // on the disk.
    ~TAutosaveWriter() override;

    // The copy takes the first of copyName(1), copyName(2), … that is free.
    void Write(const std::function<QString(int number)> &copyName, const TDocumentSnapshot &snapshot);
    // Waits for the copy being written, if any, and hands over what came of
    // it now, not once the window thread's events run again.
    void Finish();

private:
    // Until the copy being written, if any, is written.
    void Wait();

    std::function<void(const QString &, const QString &)> FWritten;
    std::unique_ptr<QThread> FThread;
};
