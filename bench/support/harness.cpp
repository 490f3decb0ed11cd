#include "support/harness.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "data/db.h"

namespace benchdb {

namespace {

// Each run's real and processor time per iteration, in seconds.
struct Runs {
  std::vector<double> real, cpu;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double deviation(const std::vector<double>& v) {
  if (v.size() < 2) return 0;
  double mean = 0;
  for (const double x : v) mean += x;
  mean /= static_cast<double>(v.size());
  double sum = 0;
  for (const double x : v) sum += (x - mean) * (x - mean);
  return std::sqrt(sum / static_cast<double>(v.size() - 1));
}

// A time in the unit that gives it three figures or so.
std::string timeText(double seconds) {
  const struct {
    double scale;
    const char* unit;
  } units[] = {{1, "s"}, {1e-3, "ms"}, {1e-6, "us"}, {1e-9, "ns"}};
  for (const auto& u : units)
    if (seconds >= u.scale || u.scale == 1e-9) {
      const double v = seconds / u.scale;
      char b[32];
      std::snprintf(b, sizeof b, v >= 100 ? "%.0f %s" : v >= 10 ? "%.1f %s" : "%.2f %s", v, u.unit);
      return b;
    }
  return {};
}

// The spread of one side's runs: how many, the median, the standard deviation and the slowest.
std::string spread(const Runs& r) {
  if (r.real.size() == 1) return "1 run " + timeText(r.real.front());
  return std::to_string(r.real.size()) + " runs " + timeText(median(r.real)) + ", sd " +
         timeText(deviation(r.real)) + ", slowest " +
         timeText(*std::max_element(r.real.begin(), r.real.end()));
}

std::string escapedForFilter(const std::string& name) {
  std::string out;
  for (const char c : name) {
    if (std::strchr(".[]()*+?{}|^$\\", c)) out += '\\';
    out += c;
  }
  return out;
}

// The console report, keeping each run's times per function name and argument.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::map<std::string, Runs>> runs;  // function -> args -> its runs
  // Per benchmark (its full name): its function name, how many runs it had, the last one's time.
  struct Seen {
    std::string function;
    int runs = 0;
    double seconds = 0;
  };
  std::map<std::string, Seen> seen;

  void ReportRuns(const std::vector<Run>& rs) override {
    ConsoleReporter::ReportRuns(rs);
    for (const Run& r : rs) {
      if (r.iterations == 0 || r.error_occurred) continue;
      const double real = r.real_accumulated_time / static_cast<double>(r.iterations);
      const double cpu = r.cpu_accumulated_time / static_cast<double>(r.iterations);
      Runs& mine = runs[r.run_name.function_name][r.run_name.args];
      if (r.run_type == Run::RT_Iteration) {
        mine.real.push_back(real);
        mine.cpu.push_back(cpu);
        Seen& s = seen[r.run_name.str()];
        s.function = r.run_name.function_name;
        ++s.runs;
        s.seconds = real;
      } else if (r.aggregate_name == "median" && mine.real.empty()) {
        // Repetitions reported as their aggregates only: the median stands for them.
        mine.real.push_back(real);
        mine.cpu.push_back(cpu);
      }
    }
  }

  // The benchmarks over a frame that ran once, as a filter that matches only them; empty if none.
  std::string onceOverAFrame(const std::vector<std::string>& once) const {
    std::string spec;
    for (const auto& [name, s] : seen) {
      if (s.runs != 1 || s.seconds <= kFrameSeconds) continue;
      if (std::find(once.begin(), once.end(), s.function) != once.end()) continue;
      spec += (spec.empty() ? "" : "|") + escapedForFilter(name);
    }
    return spec.empty() ? spec : "^(" + spec + ")$";
  }

  void printRatios(const std::vector<Comparison>& comparisons) const {
    if (comparisons.empty()) return;
    // The processor time's ratio beside the real time's: on a machine others load, real time
    // waits for the processor as much as it works.
    std::printf(
        "\nRatio of the medians to the raw work of this run (SQLite, or libxlsxwriter, driven directly; real "
        "time, and processor time), then each side's runs (median, standard deviation, slowest):\n");
    for (const Comparison& c : comparisons) {
      const auto work = runs.find(c.work);
      if (work == runs.end()) continue;  // filtered out of this run
      for (const auto& [args, w] : work->second) {
        // The raw work to compare with: the quicker of the two when there are two.
        const char* rawName = nullptr;
        const Runs* raw = nullptr;
        for (const char* name : {c.raw, c.orRaw}) {
          if (!name) continue;
          const auto rawWork = runs.find(name);
          if (rawWork == runs.end()) continue;
          const auto r = rawWork->second.find(args);
          if (r == rawWork->second.end() || r->second.real.empty() || median(r->second.real) <= 0) continue;
          if (!raw || median(r->second.real) < median(raw->real)) {
            rawName = name;
            raw = &r->second;
          }
        }
        if (!raw || w.real.empty()) continue;
        const double rawCpu = median(raw->cpu);
        std::printf("  %s%s%s / %s: %.2fx (processor %.2fx); %s / %s\n", c.work, args.empty() ? "" : "/",
                    args.c_str(), rawName, median(w.real) / median(raw->real),
                    rawCpu > 0 ? median(w.cpu) / rawCpu : 0.0, spread(w).c_str(), spread(*raw).c_str());
      }
    }
  }
};

// The --benchmark_out file of the first runs, if the command line names one.
std::string outFile(int argc, char** argv) {
  const std::string flag = "--benchmark_out=";
  for (int i = 1; i < argc; ++i)
    if (std::string a = argv[i]; a.rfind(flag, 0) == 0) return a.substr(flag.size());
  return {};
}

bool repetitionsGiven(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0) return true;
  return false;
}

}  // namespace

int runBenchmarks(int argc, char** argv, const std::function<void()>& prepare,
                  const std::vector<Comparison>& comparisons, const std::function<void()>& finish,
                  const std::vector<std::string>& once) {
  static QTemporaryDir home;
  qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
  // Offscreen unless the caller chose a display (a run under a window manager, say).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool repeated = repetitionsGiven(argc, argv);
  const std::string out = outFile(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (prepare) prepare();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (const std::string again = repeated ? std::string() : reporter.onceOverAFrame(once); !again.empty()) {
    // The runs over a frame again, so that each has kRuns; a file of results gets a second file.
    std::printf("\nThe work over a frame again, to %d runs each:\n", kRuns);
    std::vector<std::string> args{argv[0], "--benchmark_repetitions=" + std::to_string(kRuns - 1)};
    if (!out.empty()) {
      args.push_back("--benchmark_out=" + out + ".again");
      std::printf("(their results to %s.again)\n", out.c_str());
    }
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    int n = static_cast<int>(pointers.size());
    pointers.push_back(nullptr);
    benchmark::Initialize(&n, pointers.data());
    benchmark::RunSpecifiedBenchmarks(&reporter, again);
  }
  reporter.printRatios(comparisons);
  benchmark::Shutdown();
  if (finish) finish();
  if (data::Conn().isOpen()) data::Conn().close();  // one a bench left open, while Qt still runs
  return 0;
}

namespace {
long statusKb(const QByteArray& field) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').first().toLong();
  return 0;
}
}  // namespace

long residentKb() { return statusKb("VmRSS:"); }

PeakGrowth::PeakGrowth() {
  // Memory the allocator kept from earlier work goes back first, so the growth is this work's.
  malloc_trim(0);
  // "5" resets the peak resident memory to the present one (Linux 4.0 on).
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
  f.close();
  start_ = residentKb();
}

long PeakGrowth::kb() const { return statusKb("VmHWM:") - start_; }

}  // namespace benchdb
