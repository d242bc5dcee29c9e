// SPDX-License-Identifier: MIT
// How long a learner waits: starts the program over pipes, answers the
// bounds question and measures the time from the process start to the first
// exercise, then from each key press to the next exercise.
//
//   bench-latency PROGRAM[,PROGRAM...] RUNS KEYS BOUNDS...
//
// Each BOUNDS is "default" (answer "n") or LOWER:UPPER (answer "j", then
// the bounds). Several programs, separated by commas, are measured at each
// of the bounds. The runs of all programs and bounds take turns, so that a
// machine whose speed drifts slows them alike; the first program at the
// first BOUNDS is the yardstick for the others. The line break after the answer is still pending
// when the first exercise is shown and ends its pause at once, so the second exercise arrives with
// the first; every later one waits for a key.
#include "program.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kPrompt = "Weitere Aufgabe mit Loesung: Bitte Taste druecken\n\n";
// A wait longer than this counts as a dead stretch and ends the run.
constexpr int kPatienceMs = 20000;

// The child's output as far as it matters here: how many prompts arrived.
struct Reader {
  int fd;
  std::string carry; // the last bytes read, in case a prompt is split
  long prompts;
  bool ended;
};

// Takes nothing; returns a monotonic time in microseconds.
long long nowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Takes a reader and a prompt count; reads until that many prompts have
// arrived. Returns false at the end of output or after kPatienceMs.
bool awaitPrompts(Reader &reader, long target) {
  long long deadline = nowUs() + kPatienceMs * 1000LL;
  static char buffer[1 << 16];
  while (reader.prompts < target) {
    long long left = (deadline - nowUs()) / 1000;
    pollfd p{reader.fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
      return false;
    ssize_t got = read(reader.fd, buffer, sizeof buffer);
    if (got <= 0) {
      reader.ended = true;
      return false;
    }
    std::string text = reader.carry;
    text.append(buffer, static_cast<size_t>(got));
    for (size_t at = text.find(kPrompt); at != std::string::npos;
         at = text.find(kPrompt, at + kPrompt.size()))
      ++reader.prompts;
    // A prompt that fits wholly into the carry has been counted already.
    size_t keep = std::min(text.size(), kPrompt.size() - 1);
    reader.carry = text.substr(text.size() - keep);
  }
  return true;
}

// Takes a descriptor and a text; writes all of it or ends the benchmark.
void send(int fd, std::string_view text) {
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    std::perror("write");
    std::exit(2);
  }
}

// What one run measured, in microseconds.
struct Timings {
  long long first;             // process start to the first exercise
  std::vector<long long> keys; // each key press to the next exercise
  bool complete;               // every key was answered in time
};

// Takes the program, the input that chooses the bounds and a key count;
// runs the program once and returns what it measured.
Timings measure(const char *program, const std::string &answer, int keys) {
  Timings timings{0, {}, false};
  long long start = nowUs();
  Child child = startChild(program);
  send(child.input, answer);
  Reader reader{child.output, {}, 0, false};
  if (awaitPrompts(reader, 1)) {
    timings.first = nowUs() - start;
    // The pending line break shows the second exercise without a key.
    bool fine = awaitPrompts(reader, 2);
    for (int key = 1; fine && key <= keys; ++key) {
      long long pressed = nowUs();
      send(child.input, "x");
      fine = awaitPrompts(reader, 2 + key);
      timings.keys.push_back(nowUs() - pressed);
    }
    timings.complete = fine;
  }
  waitChild(child, 0);
  close(child.input);
  close(child.output);
  return timings;
}

// Takes values; returns their median (they are sorted on the way).
long long median(std::vector<long long> &values) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Takes "default" or LOWER:UPPER; returns the program's input that sets
// those bounds.
std::string answerFor(const std::string &bounds) {
  size_t colon = bounds.find(':', 1);
  if (colon == std::string::npos)
    return "n\n";
  std::string answer = bounds;
  answer[colon] = ' ';
  return "j" + answer + "\n";
}

// What all runs of one pair of bounds measured, in microseconds.
struct Summary {
  std::vector<long long> firsts;
  std::vector<long long> keys;
  bool complete = true;
};

// Takes a comma-separated list; returns its items.
std::vector<std::string> splitCommas(const std::string &list) {
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
    items.push_back(list.substr(start, comma - start));
  items.push_back(list.substr(start));
  return items;
}

} // namespace

// Takes the arguments above; prints for each program and pair of bounds the
// median time to the first exercise over the runs and its ratio to the
// first one's, and the median and maximum time from a key press to the next
// exercise.
int main(int argc, char **argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s PROGRAM[,PROGRAM...] RUNS KEYS default|LOWER:UPPER...\n",
                 argv[0]);
    return 2;
  }
  std::vector<std::string> programs = splitCommas(argv[1]);
  int runs = std::atoi(argv[2]), keys = std::atoi(argv[3]);
  std::vector<std::string> bounds(argv + 4, argv + argc);
  // One row for each program and bounds, the bounds varying fastest.
  std::vector<std::string> labels;
  for (const std::string &program : programs)
    for (const std::string &each : bounds)
      labels.push_back(programs.size() > 1 ? program + " " + each : each);
  std::vector<Summary> summaries(labels.size());
  for (int run = 0; run < runs; ++run) {
    for (size_t i = 0; i < labels.size(); ++i) {
      const std::string &program = programs[i / bounds.size()];
      Timings timings = measure(program.c_str(), answerFor(bounds[i % bounds.size()]), keys);
      Summary &summary = summaries[i];
      summary.firsts.push_back(timings.first);
      summary.keys.insert(summary.keys.end(), timings.keys.begin(), timings.keys.end());
      summary.complete = summary.complete && timings.complete;
    }
  }
  bool complete = true;
  double yardstick = 0;
  for (size_t i = 0; i < labels.size(); ++i) {
    Summary &summary = summaries[i];
    double first = median(summary.firsts) / 1000.0;
    double slowestFirst = summary.firsts.back() / 1000.0; // sorted by median()
    if (i == 0)
      yardstick = first;
    double key = median(summary.keys) / 1000.0;
    double slowestKey = summary.keys.empty() ? 0 : summary.keys.back() / 1000.0;
    std::printf("%-12s first exercise: median %.2f ms (max %.2f, %zu runs, %.2fx the first "
                "row); next exercise after a key: median %.3f ms, max %.3f ms (%zu keys)%s\n",
                labels[i].c_str(), first, slowestFirst, summary.firsts.size(), first / yardstick,
                key, slowestKey, summary.keys.size(),
                summary.complete ? "" : " INCOMPLETE: output ended or stalled");
    complete = complete && summary.complete;
  }
  return complete ? 0 : 1;
}
