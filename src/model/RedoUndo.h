#pragma once

#include <QtGlobal>

#include <vector>

// The system tick count in milliseconds, wrapping at 2^32.
quint32 RedoUndoTickCount();

// The undo history: snapshots of the whole document, oldest first. The
// current snapshot is 1-based (0: none). Snapshots taken less than 200 ms
// apart count as one step of the history.
template <class Snapshot>
class TRedoUndo {
public:
    // Starting far ahead makes the unsigned distance huge, so the first
    // request after creation always counts as due.
    TRedoUndo() : FTickCount(RedoUndoTickCount() + 50000) {}

    // Drops every snapshot after the current one, appends the snapshot and
    // makes it current.
    void AddData(const Snapshot &snapshot)
    {
        FList.resize(size_t(FCurrentIndex));
        FList.push_back(snapshot);
        FCurrentIndex = GetCounter();
        FTickCount = RedoUndoTickCount();
    }
    // AddData, unless the newest snapshot is the current one and less than
    // 200 ms old: then the snapshot replaces it, so quick edits merge into
    // one step without losing the later one. An empty history always takes it.
    void SaveData(const Snapshot &snapshot)
    {
        if (FCurrentIndex > 0 && FCurrentIndex == GetCounter() && !IsNeedSaveData())
            FList.back() = snapshot;
        else
            AddData(snapshot);
    }
    // Step back or forward and give the snapshot that is then current;
    // nothing happens when there is no such snapshot.
    void Undo(Snapshot &snapshot)
    {
        if (FCurrentIndex <= 1 || FCurrentIndex > GetCounter())
            return;
        --FCurrentIndex;
        snapshot = FList[size_t(FCurrentIndex - 1)];
    }
    void Redo(Snapshot &snapshot)
    {
        if (FCurrentIndex >= GetCounter())
            return;
        ++FCurrentIndex;
        snapshot = FList[size_t(FCurrentIndex - 1)];
    }
    int GetCounter() const { return int(FList.size()); }
    int CurrentIndex() const { return FCurrentIndex; }
    // Empties the history; the time of the last snapshot stays.
    void Clear()
    {
        FList.clear();
        FCurrentIndex = 0;
    }
    // At least 200 ms have passed since the last snapshot was added.
    bool IsNeedSaveData() const { return quint32(RedoUndoTickCount() - FTickCount) >= 200; }

private:
    std::vector<Snapshot> FList;
    int FCurrentIndex = 0;
    quint32 FTickCount;  // milliseconds, wrapping like the system tick count
};
