#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// The undo history: whole-document XML texts, oldest first. The current
// snapshot is 1-based (0: none). Snapshots taken less than 200 ms apart
// count as one step of the history.
class TRedoUndo {
public:
    TRedoUndo();

    // Drops every snapshot after the current one, appends a copy of the text
    // and makes it current.
    void AddData(const QByteArray &stream);
    // AddData, unless the newest snapshot is the current one and less than
    // 200 ms old: then the text replaces it, so quick edits merge into one
    // step without losing the later one. An empty history always takes it.
    void SaveData(const QByteArray &stream);
    // Step back or forward and give the snapshot that is then current;
    // nothing happens when there is no such snapshot.
    void Undo(QByteArray &stream);
    void Redo(QByteArray &stream);
    int GetCounter() const { return int(FList.size()); }
    int CurrentIndex() const { return FCurrentIndex; }
    // Empties the history; the time of the last snapshot stays.
    void Clear();
    // At least 200 ms have passed since the last snapshot was added.
    bool IsNeedSaveData() const;

private:
    std::vector<QByteArray> FList;
    int FCurrentIndex = 0;
    quint32 FTickCount;  // milliseconds, wrapping like the system tick count
};
