#pragma once
// Worker threads for work that streams while the game runs (land tiles, navigation tiles). A job
// is a function; its handle says when it is done, and Wait() runs it at once on the caller's
// thread when no worker has taken it yet, so a caller that must have the result never idles.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    class Job {
    public:
        bool Done() const { return mState && mState->stage.load(std::memory_order_acquire) == kDone; }
        // Runs the job here if nobody has begun it, else waits for it; nothing for an empty handle.
        void Wait();
        bool Valid() const { return mState != nullptr; }

    private:
        friend class WorkerPool;
        static constexpr int kQueued = 0, kRunning = 1, kDone = 2;
        struct State {
            std::function<void()> work;
            std::atomic<int> stage{kQueued};
            std::mutex mutex;
            std::condition_variable doneSignal;
        };
        static bool TryRun(State& s);
        std::shared_ptr<State> mState;
    };

    // `threads` 0: one a core but the caller's, at least one (none in a browser without threads:
    // there a job runs when it is waited for, and callers wait within their budget).
    explicit WorkerPool(int threads = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    Job Submit(std::function<void()> work);
    int Threads() const { return int(mThreads.size()); }
    // The process's shared pool, made on first use.
    static WorkerPool& Shared();

private:
    void Loop();
    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<std::shared_ptr<Job::State>> mQueue;
    std::vector<std::thread> mThreads;
    bool mStop = false;
};

}  // namespace engine
