#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

// Runs task(0) … task(count - 1), each once, on the calling thread and on
// threads of the global thread pool, as many as there are idle processors,
// and returns when all have ended.
// Tasks must not depend on one another's order. An exception of a task is
// thrown again here: that of the lowest index when several tasks throw.
// On a single core or a busy machine, or for a single task, everything runs
// on the caller.
void RunTasks(int count, const std::function<void(int)> &task);

// How many threads RunTasks would use now, the caller included.
int TaskThreadCount();

// Lists this long are worth spreading over several threads; shorter ones
// cost less on one thread than handing work over would.
inline constexpr size_t LongList = 1000;

// Runs the task on a thread of its own, one task after another, and returns
// at once when there is an idle processor; otherwise it runs here.
void RunInBackground(std::function<void()> task);

// Destroys a list: a long one in the background (freeing a large document's
// records takes milliseconds that a spare core can spend instead), a short
// one here and now.
template <class List>
void DestroyInBackground(List list)
{
    if (size_t(list.size()) < LongList)
        return;
    auto held = std::make_shared<List>(std::move(list));
    RunInBackground([held = std::move(held)]() mutable { held.reset(); });
}
