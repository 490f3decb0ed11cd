/*
 * Runs work that may hang on one detached worker thread, one job at a time, while the caller
 * waits. run queues a Job in the shared State and wakes the thread's loop, which marks it current,
 * runs it and sets done. The caller blocks briefly, then waits through waitHeld, and marks the job
 * given up at the deadline. Queued given-up jobs are skipped; a running one goes on, which stuck
 * reports.
 */
#include "platform/work_queue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace plat {

bool waitHeld(const std::function<bool()>& done, QDeadlineTimer deadline) {
  if (done()) return true;
  // Without an application object there is no event loop to run, so the condition is polled every
  // 2 ms on this thread.
  if (!QCoreApplication::instance()) {
    while (!done() && !deadline.hasExpired()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
  }
  QEventLoop loop;
  QTimer check;
  check.setInterval(2);
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done() || deadline.hasExpired()) loop.quit();
  });
  check.start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  return done();
}

namespace {
// How long a caller waits for its job before it runs the event loop: a job that ends within a
// moment (the usual case) lets nothing else run in between.
constexpr std::chrono::milliseconds kMoment(200);

struct Job {
  std::function<void()> work;
  std::mutex mutex;
  std::condition_variable ended;
  std::atomic<bool> done{false};
  std::atomic<bool> givenUp{false};
  std::atomic<bool> started{false};
};
}  // namespace

struct WorkQueue::State {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<Job>> jobs;
  std::shared_ptr<Job> current;
  bool stop = false;

  void loop() {
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stop || !jobs.empty(); });
        if (stop) return;
        job = std::move(jobs.front());
        jobs.pop_front();
        // A job whose caller gave up before it started is dropped unrun.
        if (job->givenUp) continue;
        job->started = true;
        current = job;
      }
      // Runs outside the queue lock, so run() and stuck() can still take the lock while a job
      // hangs.
      job->work();
      {
        std::lock_guard lock(mutex);
        current.reset();
      }
      {
        // done is set under the job's mutex, so a caller between testing the predicate and
        // sleeping in wait_for cannot miss the notify.
        std::lock_guard lock(job->mutex);
        job->done = true;
      }
      job->ended.notify_all();
    }
  }
};

WorkQueue::WorkQueue() : state_(std::make_shared<State>()) {
  // The thread shares the state, so a job that never ends keeps nothing of this object alive.
  std::thread([s = state_] { s->loop(); }).detach();
}

WorkQueue::~WorkQueue() {
  std::lock_guard lock(state_->mutex);
  state_->stop = true;
  for (auto& j : state_->jobs) j->givenUp = true;
  state_->wake.notify_all();
}

bool WorkQueue::run(std::function<void()> job, QDeadlineTimer deadline) {
  auto j = std::make_shared<Job>();
  j->work = std::move(job);
  {
    std::lock_guard lock(state_->mutex);
    state_->jobs.push_back(j);
  }
  state_->wake.notify_one();
  {
    std::unique_lock lock(j->mutex);
    // With 5 s left this blocks 200 ms, then waitHeld takes up to the remaining 4.8 s.
    const auto moment = std::min(
        kMoment, std::chrono::duration_cast<std::chrono::milliseconds>(deadline.remainingTimeAsDuration()));
    if (j->ended.wait_for(lock, moment, [&] { return j->done.load(); })) return true;
  }
  if (waitHeld([&] { return j->done.load(); }, deadline)) return true;
  j->givenUp = true;
  // The job may have ended just before being given up, so done decides the result.
  return j->done;
}

bool WorkQueue::stuck() const {
  std::lock_guard lock(state_->mutex);
  return state_->current && state_->current->givenUp;
}

}  // namespace plat
