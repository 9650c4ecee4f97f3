// Runs that may never end, each in a child process of its own, forked from the test: the test
// kills the child (and whatever it spawned, its process group) once the run passes its cap, and
// reads back what it answered. A child measures what only it can: its own peak growth, the peak
// resident size of the processes it waited for (a renderer's), what reached its standard error.
// A forked child holds whatever the test process held: pages read before the fork (the SDK keeps
// the memory files of pages for the next ones) are then shared by every child. The suites that run
// here have ctest entries of their own, each started before anything else is read.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostileInputs.h"
#include "TempDir.h"

// The times below are the plain builds' beside other tests; AddressSanitizer's build runs slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kIsolatedTimeScale = 2.5;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kIsolatedTimeScale = 2.5;
#else
constexpr double kIsolatedTimeScale = 1;
#endif
#else
constexpr double kIsolatedTimeScale = 1;
#endif

// One result of a run: a page's code and message, and the texts of the barcodes read on it.
struct RunResult {
    int code = 0;
    std::string message;
    std::string barcodes;
};

// What a run answered, and what it took.
struct Ran {
    std::vector<RunResult> results;
    // Pages that the run's document said it holds, when it told (-1: not told).
    int pageCount = -1;
    // Seconds from the start of the run, or of a stop or close it asked for, to its end.
    double seconds = 0;
    // Growth of the child's own resident high-water mark over the run.
    double growthMiB = 0;
    // The largest resident high-water mark of the processes the child waited for, after the run. A
    // process spawned with posix_spawn shares its parent's memory until it executes, and Linux counts
    // the parent's high-water mark at that moment as the spawned process's too: a cap allows for it.
    double childrenMiB = 0;
    // Processor seconds of the child's threads and of the processes it waited for, over the run.
    double cpuSeconds = 0;
    // What reached file descriptor 2 while the run ran, when captured.
    std::string stderrText;
    // Killed at its cap, or died, instead of answering.
    bool ended = false;
    std::string death;
};

// A message on one line of the answer file: its newlines and tabs become spaces.
inline std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

inline void WriteRan(const std::string& file, const Ran& ran) {
    std::ofstream out(file, std::ios::binary);
    out << ran.pageCount << '\t' << ran.seconds << '\t' << ran.growthMiB << '\t' << ran.childrenMiB << '\t'
        << ran.cpuSeconds << '\t' << ran.results.size() << '\n';
    out << OneLine(ran.stderrText) << '\n';
    for (const RunResult& result : ran.results) {
        out << result.code << '\t' << OneLine(result.message) << '\t' << OneLine(result.barcodes) << '\n';
    }
}

inline bool ReadRan(const std::string& file, Ran& ran) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!std::getline(in, line)) return false;
    std::istringstream head(line);
    std::size_t count = 0;
    if (!(head >> ran.pageCount >> ran.seconds >> ran.growthMiB >> ran.childrenMiB >> ran.cpuSeconds >> count)) {
        return false;
    }
    std::getline(in, ran.stderrText);
    for (std::size_t index = 0; index < count && std::getline(in, line); ++index) {
        RunResult result;
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        if (first == std::string::npos || second == std::string::npos) return false;
        result.code = std::stoi(line.substr(0, first));
        result.message = line.substr(first + 1, second - first - 1);
        result.barcodes = line.substr(second + 1);
        ran.results.push_back(std::move(result));
    }
    return ran.results.size() == count;
}

// A run: fills in the results (and the page count, and the seconds of a stop when it times one).
using Run = std::function<void(Ran&)>;

struct IsolatedRun {
    std::string name;
    Run run;
    // The child is killed past this many seconds (AddressSanitizer's scale applied by the caller).
    double capSeconds;
    // Whether fd 2 is captured around the run.
    bool captureStderr = false;
};

// Runs in the child: never returns.
[[noreturn]] inline void RunInChild(const IsolatedRun& isolated, const std::string& answerFile,
                                    const std::string& stderrFile) {
    setpgid(0, 0);
    Ran ran;
    int saved = -1;
    if (isolated.captureStderr) {
        std::fflush(stderr);
        saved = dup(2);
        const int captured = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(captured, 2);
        ::close(captured);
    }
    const auto processorSeconds = [] {
        double seconds = 0;
        for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
            rusage usage = {};
            getrusage(who, &usage);
            for (const timeval& spent : {usage.ru_utime, usage.ru_stime}) {
                seconds += static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_usec) / 1e6;
            }
        }
        return seconds;
    };
    const double processorBefore = processorSeconds();
    const auto start = std::chrono::steady_clock::now();
    double stopSeconds = -1;
    ran.growthMiB = PeakGrowthMiB([&] {
        ran.seconds = -1;
        isolated.run(ran);
        stopSeconds = ran.seconds;
    });
    if (isolated.captureStderr) {
        std::fflush(stderr);
        dup2(saved, 2);
        ::close(saved);
        std::ifstream in(stderrFile, std::ios::binary);
        ran.stderrText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ran.seconds = stopSeconds >= 0 ? stopSeconds
                                   : std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ran.cpuSeconds = processorSeconds() - processorBefore;
    rusage usage = {};
    getrusage(RUSAGE_CHILDREN, &usage);
    ran.childrenMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    WriteRan(answerFile, ran);
    std::fflush(stdout);
    _exit(0);
}

// Runs each in a child of its own, at most `parallel` at once, each killed with its process group
// past its cap; answers what each answered, in order.
inline std::vector<Ran> RunIsolated(const std::vector<IsolatedRun>& runs, int parallel) {
    const TempDir dir;
    std::vector<Ran> answers(runs.size());
    struct Running {
        std::size_t index;
        pid_t pid;
        std::chrono::steady_clock::time_point start;
    };
    std::vector<Running> running;
    std::size_t next = 0;
    const auto answerFile = [&dir](std::size_t index) { return dir.File("answer-" + std::to_string(index)); };
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < parallel) {
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t pid = fork();
            if (pid == 0) RunInChild(runs[next], answerFile(next), dir.File("stderr-" + std::to_string(next)));
            if (pid < 0) {
                answers[next].death = "could not fork";
                ++next;
                continue;
            }
            // Either side may be first to make the group; both ask for the same.
            setpgid(pid, pid);
            running.push_back({next++, pid, std::chrono::steady_clock::now()});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (auto it = running.begin(); it != running.end();) {
            int status = 0;
            const pid_t done = waitpid(it->pid, &status, WNOHANG);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - it->start).count();
            Ran& ran = answers[it->index];
            if (done == 0 && seconds <= runs[it->index].capSeconds) {
                ++it;
                continue;
            }
            if (done == 0) {
                kill(-it->pid, SIGKILL);
                waitpid(it->pid, &status, 0);
                ran.ended = true;
                ran.death = "still running at its cap of " + std::to_string(runs[it->index].capSeconds) + " s";
                ran.seconds = seconds;
            } else if (!ReadRan(answerFile(it->index), ran)) {
                ran.ended = true;
                ran.death = WIFSIGNALED(status) ? "died of signal " + std::to_string(WTERMSIG(status))
                                                : "ended without an answer, status " + std::to_string(status);
            }
            it = running.erase(it);
        }
    }
    return answers;
}
