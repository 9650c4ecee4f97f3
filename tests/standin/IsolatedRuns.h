// Runs that may never end, each in a child process of its own: the test program started afresh
// (a fork would share with every child what the test process read before, such as the memory files
// the SDK keeps for next pages), running one case of a table registered by name. The test kills
// the child (and whatever it spawned, its process group) once the run passes its cap, and reads
// back what it answered. A child measures what only it can: its own peak growth, the peak resident
// size of the processes it waited for (a renderer's), what reached its standard error.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostileInputs.h"
#include "TempDir.h"

// The times below are the plain builds' beside other tests; AddressSanitizer's build runs slower.
constexpr double kIsolatedTimeScale = kSanitizedTimeScale;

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

// A run: fills in the results (and the page count, and the seconds of a stop when it times one),
// with a directory of its own.
using Run = std::function<void(const TempDir&, Ran&)>;

struct IsolatedRun {
    std::string name;
    Run run;
    // The child is killed past this many seconds (AddressSanitizer's scale applied by the caller).
    double capSeconds;
    // Whether fd 2 is captured around the run.
    bool captureStderr = false;
};

// The tables of runs, by name: each child makes its table again and runs its one case.
using IsolatedTable = std::function<std::vector<IsolatedRun>()>;

inline std::map<std::string, IsolatedTable>& IsolatedTables() {
    static auto* tables = new std::map<std::string, IsolatedTable>;
    return *tables;
}

struct IsolatedTableRegistration {
    IsolatedTableRegistration(const std::string& name, IsolatedTable table) {
        IsolatedTables()[name] = std::move(table);
    }
};

// What a child is asked to run: the table, the case, the answer file, the file that takes its
// standard error, its directory; separated by tabs.
constexpr const char* kIsolatedRunVariable = "ZEMBRIX_ISOLATED_RUN";

// Runs in the child: never returns.
[[noreturn]] inline void RunInChild(const IsolatedRun& isolated, const TempDir& dir, const std::string& answerFile,
                                    const std::string& stderrFile) {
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
        isolated.run(dir, ran);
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

inline std::string ProgramPath() {
    char path[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string("/proc/self/exe");
}

// Runs each case of the table `table` in a child of its own, at most `parallel` at once, each killed
// with its process group past its cap; answers what each answered, in order.
inline std::vector<Ran> RunIsolated(const std::string& table, int parallel) {
    const std::vector<IsolatedRun> runs = IsolatedTables().at(table)();
    const TempDir dir;
    std::vector<std::unique_ptr<TempDir>> caseDirs;
    for (std::size_t index = 0; index < runs.size(); ++index) caseDirs.push_back(std::make_unique<TempDir>());
    std::vector<Ran> answers(runs.size());
    struct Running {
        std::size_t index;
        pid_t pid;
        std::chrono::steady_clock::time_point start;
    };
    std::vector<Running> running;
    std::size_t next = 0;
    const auto answerFile = [&dir](std::size_t index) { return dir.File("answer-" + std::to_string(index)); };
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string(*variable).rfind(std::string(kIsolatedRunVariable) + "=", 0) != 0) environment.push_back(*variable);
    }
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < parallel) {
            std::vector<std::string> childEnvironment = environment;
            childEnvironment.push_back(std::string(kIsolatedRunVariable) + "=" + table + "\t" + std::to_string(next) +
                                       "\t" + answerFile(next) + "\t" + dir.File("stderr-" + std::to_string(next)) +
                                       "\t" + caseDirs[next]->path);
            std::vector<char*> envp;
            for (std::string& variable : childEnvironment) envp.push_back(&variable[0]);
            envp.push_back(nullptr);
            // By its own path: the codec finds the renderer next to the program that holds it.
            std::string program = ProgramPath();
            std::string filter = "--gtest_filter=IsolatedRuns.Child";
            char* argv[] = {&program[0], &filter[0], nullptr};
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            // What the child's gtest says of itself is no answer.
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawnattr_t attributes;
            posix_spawnattr_init(&attributes);
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
            posix_spawnattr_setpgroup(&attributes, 0);
            pid_t pid = -1;
            const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, envp.data());
            posix_spawnattr_destroy(&attributes);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0) {
                answers[next].ended = true;
                answers[next].death = "could not start";
                ++next;
                continue;
            }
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
