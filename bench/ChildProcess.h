#pragma once
// Runs this very program again (/proc/self/exe), or another given, with the given arguments, its
// stdout into a pipe and its stderr shared, and times how long its first line takes to come.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

struct ChildRun {
    double firstLineMs = 0;          // from just before the spawn to the first full line on its stdout (ms)
    std::vector<std::string> lines;  // everything it wrote, without the line ends
    std::string error;               // why the run failed; empty when the child wrote a line and exited with 0
};

// `env`: "NAME=value" entries that replace or add to this process's environment in the child's.
inline ChildRun RunSelf(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                        const std::string& program = "/proc/self/exe") {
    ChildRun run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        run.error = std::string("no pipe for the child: ") + std::strerror(errno);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);  // dup2 drops the close-on-exec
    std::vector<char*> argv{const_cast<char*>("sauria_bench")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& mine : env) replaced = replaced || std::string_view(mine).starts_with(name);
        if (!replaced) envp.push_back(*e);
    }
    envp.push_back(nullptr);

    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed != 0) {
        close(fds[0]);
        run.error = "cannot start " + program + ": " + std::strerror(failed);
        return run;
    }
    std::string text;
    bool timed = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, std::size_t(n));
        if (!timed && text.find('\n') != std::string::npos) {
            run.firstLineMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            timed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}

    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        run.lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    constexpr std::string_view kError = "error: ";
    for (const std::string& line : run.lines)
        if (line.starts_with(kError)) {
            run.error = line.substr(kError.size());
            return run;
        }
    if (WIFSIGNALED(status)) run.error = "the child died of signal " + std::to_string(WTERMSIG(status));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.error = "the child exited with " + std::to_string(WEXITSTATUS(status));
    else if (!timed) run.error = "the child wrote no line";
    return run;
}
