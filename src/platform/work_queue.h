#pragma once
// Work that may hang (a device, the print server) done on a thread of its own, one job after
// another, while the caller waits with the event loop running and the user's input held back.
#include <QDeadlineTimer>
#include <functional>
#include <memory>

namespace plat {

// Runs the event loop, without the user's input (held until later), until done() or the deadline.
// Returns done(). Timers, repaints and sockets go on meanwhile.
bool waitHeld(const std::function<bool()>& done, QDeadlineTimer deadline);

class WorkQueue {
 public:
  WorkQueue();
  ~WorkQueue();
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  // Queues job behind the jobs before it and waits for it: a moment as it is, then as waitHeld
  // does. True when it ran to
  // its end by the deadline; otherwise it is given up: not started if it has not, or left to end
  // on its own, so the job must keep whatever it touches alive itself (capture by value).
  bool run(std::function<void()> job, QDeadlineTimer deadline);
  // A job given up by its caller is still running (the device or server has not answered).
  bool stuck() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace plat
