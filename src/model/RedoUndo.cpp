#include "model/RedoUndo.h"

#include "platform/Clock.h"

namespace {

constexpr quint32 SnapshotInterval = 200;

quint32 tickCount()
{
    return quint32(platform::clock().tickCount());
}

}  // namespace

// Starting far ahead makes the unsigned distance huge, so the first
// request after creation always counts as due.
TRedoUndo::TRedoUndo()
    : FTickCount(tickCount() + 50000)
{
}

void TRedoUndo::AddData(const QByteArray &stream)
{
    FList.resize(size_t(FCurrentIndex));
    FList.push_back(stream);
    FCurrentIndex = GetCounter();
    FTickCount = tickCount();
}

void TRedoUndo::SaveData(const QByteArray &stream)
{
    if (FCurrentIndex > 0 && FCurrentIndex == GetCounter() && !IsNeedSaveData())
        FList.back() = stream;
    else
        AddData(stream);
}

void TRedoUndo::Undo(QByteArray &stream)
{
    if (FCurrentIndex <= 1 || FCurrentIndex > GetCounter())
        return;
    --FCurrentIndex;
    stream = FList[size_t(FCurrentIndex - 1)];
}

void TRedoUndo::Redo(QByteArray &stream)
{
    if (FCurrentIndex >= GetCounter())
        return;
    ++FCurrentIndex;
    stream = FList[size_t(FCurrentIndex - 1)];
}

void TRedoUndo::Clear()
{
    FList.clear();
    FCurrentIndex = 0;
}

bool TRedoUndo::IsNeedSaveData() const
{
    return quint32(tickCount() - FTickCount) >= SnapshotInterval;
}
