/*
 * Runs submitted functions on worker threads, or on the thread that waits for them. Submit queues
 * a shared State; a worker in Loop, a caller in Job::Wait or the pool's destructor hands it to
 * TryRun, where one atomic exchange lets a single thread run it. The pool's mutex guards the
 * queue, and each State has its own for the done signal.
 */
#include "engine/core/WorkerPool.h"

#include <algorithm>

namespace engine {

bool WorkerPool::Job::TryRun(State& s) {
    int expected = kQueued;
    if (!s.stage.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel)) return false;
    s.work();
    // Frees what the function captured before the job counts as done.
    s.work = nullptr;
    {
        // Without the lock, a waiter could see the job unfinished, miss the signal and then sleep
        // for good.
        std::lock_guard lock(s.mutex);
        s.stage.store(kDone, std::memory_order_release);
    }
    s.doneSignal.notify_all();
    return true;
}

void WorkerPool::Job::Wait() {
    // A job run here stays queued; the worker that pops it later finds it taken and moves on.
    if (!mState || TryRun(*mState)) return;
    std::unique_lock lock(mState->mutex);
    mState->doneSignal.wait(lock, [&] { return mState->stage.load(std::memory_order_acquire) == kDone; });
}

WorkerPool::WorkerPool(int threads) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // One thread in the browser: jobs run when they are waited for.
    threads = 0;
#else
    if (threads <= 0) threads = std::max(1, int(std::thread::hardware_concurrency()) - 1);
#endif
    for (int i = 0; i < threads; ++i) mThreads.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    for (auto& t : mThreads) t.join();
    // Jobs nobody took run here, so that every handle ends done.
    for (auto& s : mQueue) Job::TryRun(*s);
}

WorkerPool::Job WorkerPool::Submit(std::function<void()> work) {
    Job job;
    job.mState = std::make_shared<Job::State>();
    job.mState->work = std::move(work);
    {
        std::lock_guard lock(mMutex);
        mQueue.push_back(job.mState);
    }
    mWake.notify_one();
    return job;
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool;
    return pool;
}

void WorkerPool::Loop() {
    while (true) {
        std::shared_ptr<Job::State> next;
        {
            std::unique_lock lock(mMutex);
            mWake.wait(lock, [&] { return mStop || !mQueue.empty(); });
            if (mStop) return;
            next = std::move(mQueue.front());
            mQueue.pop_front();
        }
        Job::TryRun(*next);
    }
}

}  // namespace engine
