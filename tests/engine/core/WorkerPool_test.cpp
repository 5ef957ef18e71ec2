#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/WorkerPool.h"

TEST(WorkerPool, AJobNoWorkerHasTakenRunsOnTheWaitingThread) {
    engine::WorkerPool pool(1);
    std::atomic<bool> release{false}, started{false};
    // The one worker is kept busy, so the second job waits in the queue.
    auto busy = pool.Submit([&] {
        started = true;
        while (!release) std::this_thread::yield();
    });
    while (!started) std::this_thread::yield();
    std::thread::id ranOn;
    auto queued = pool.Submit([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_FALSE(queued.Done());
    queued.Wait();
    EXPECT_TRUE(queued.Done());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    release = true;
    busy.Wait();
    EXPECT_TRUE(busy.Done());
}

TEST(WorkerPool, EveryJobRunsOnceAndAnEmptyHandleWaitsForNothing) {
    std::atomic<int> runs{0};
    {
        engine::WorkerPool pool(3);
        std::vector<engine::WorkerPool::Job> jobs;
        for (int i = 0; i < 200; ++i) jobs.push_back(pool.Submit([&] { ++runs; }));
        for (int i = 0; i < 200; i += 2) jobs[std::size_t(i)].Wait();
    }  // the pool runs what is left before it goes
    EXPECT_EQ(runs, 200);
    engine::WorkerPool::Job none;
    none.Wait();
    EXPECT_FALSE(none.Done());
}
