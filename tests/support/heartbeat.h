#pragma once
// The GUI thread's longest stall, measured in the process: a timer due every 10 ms, and the longest
// time between two of its ticks (or since the last tick, when asked).
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace testenv {

class Heartbeat : public QObject {
 public:
  Heartbeat() {
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_.start(10);
    clock_.start();
  }
  qint64 longestStallMs() {
    tick();
    return longest_;
  }

 private:
  void tick() {
    const qint64 now = clock_.elapsed();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

}  // namespace testenv
