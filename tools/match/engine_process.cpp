#include "match/engine_process.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace match {
namespace {

// Longest single wait inside a read, so that an engine whose process has exited is
// noticed even when something else still holds its output pipe open.
constexpr int32_t POLL_SLICE_MS = 20;

// Process groups of the engines now running, for the stop handler; a slot is 0 when
// free. Games run in threads of their own, so the slots are lock-free atomics, which a
// signal handler may read.
std::atomic<pid_t> runningGroups[MAX_RUNNING_ENGINES];
static_assert(std::atomic<pid_t>::is_always_lock_free);

void RegisterGroup(pid_t group) {
    for (auto& slot : runningGroups) {
        pid_t expected = 0;
        if (slot.compare_exchange_strong(expected, group)) return;
    }
}

void UnregisterGroup(pid_t group) {
    for (auto& slot : runningGroups) {
        pid_t expected = group;
        slot.compare_exchange_strong(expected, 0);
    }
}

void StopOnSignal(int signalNumber) {
    for (const auto& slot : runningGroups) {
        const pid_t group = slot.load();
        if (group > 0) kill(-group, SIGKILL);
    }
    std::signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

int32_t MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, 1 << 30));
}

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

void SetNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Appends whatever the pipe holds now, without waiting; notes end of file.
void ReadAvailable(EngineProcess& engine) {
    char buffer[4096];
    while (true) {
        const ssize_t n = read(engine.fromEngine, buffer, sizeof buffer);
        if (n > 0) {
            engine.pending.append(buffer, static_cast<size_t>(n));
            if (engine.pending.size() > 4 * MAX_LINE) return;  // let the caller take lines first
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        engine.outputClosed = true;  // end of file, or a read error that ends the pipe alike
        return;
    }
}

bool TakeLine(EngineProcess& engine, std::string& line) {
    size_t end = engine.pending.find('\n');
    size_t skip = 1;
    if (end == std::string::npos) {
        if (engine.pending.size() < MAX_LINE) return false;
        end = MAX_LINE;
        skip = 0;
    }
    line.assign(engine.pending, 0, end);
    engine.pending.erase(0, end + skip);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    engine.everAnswered = true;
    return true;
}

}  // namespace

bool StartEngine(const std::string& command, EngineProcess& engine, std::string& error) {
    engine = EngineProcess{};
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        close(input[0]);
        close(input[1]);
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot fork: ") + std::strerror(errno);
        for (const int fd : {input[0], input[1], output[0], output[1]}) close(fd);
        return false;
    }
    if (pid == 0) {
        // The child: its own process group, the pipes as standard input and output, and
        // default signal handling (an ignored SIGPIPE would otherwise carry over exec).
        setpgid(0, 0);
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        for (const int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(pid, pid);  // also here, so the group exists before any kill can target it
    RegisterGroup(pid);
    close(input[0]);
    close(output[1]);
    engine.pid = pid;
    engine.toEngine = input[1];
    engine.fromEngine = output[0];
    SetNonBlocking(engine.toEngine);
    SetNonBlocking(engine.fromEngine);
    return true;
}

IoStatus SendText(EngineProcess& engine, std::string_view text, Clock::time_point deadline) {
    if (engine.toEngine < 0) return IO_CLOSED;
    while (!text.empty()) {
        const ssize_t n = write(engine.toEngine, text.data(), text.size());
        if (n > 0) {
            text.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return IO_CLOSED;  // EPIPE: it is gone
        const int32_t waitMs = MillisecondsUntil(deadline);
        if (waitMs == 0) return IO_TIMEOUT;
        pollfd slot{engine.toEngine, POLLOUT, 0};
        if (poll(&slot, 1, waitMs) < 0 && errno != EINTR) return IO_CLOSED;
    }
    return IO_OK;
}

IoStatus ReadLine(EngineProcess& engine, Clock::time_point deadline, std::string& line) {
    while (true) {
        if (TakeLine(engine, line)) return IO_OK;
        if (engine.outputClosed) return IO_CLOSED;
        if (engine.exited) {
            // Whatever it wrote before exiting is still in the pipe: read that first.
            ReadAvailable(engine);
            if (TakeLine(engine, line)) return IO_OK;
            return IO_CLOSED;
        }
        const int32_t waitMs = MillisecondsUntil(deadline);
        if (waitMs == 0) return IO_TIMEOUT;
        pollfd slot{engine.fromEngine, POLLIN, 0};
        const int ready = poll(&slot, 1, std::min(waitMs, POLL_SLICE_MS));
        if (ready < 0 && errno != EINTR) return IO_CLOSED;
        if (ready > 0)
            ReadAvailable(engine);
        else
            WaitForExit(engine, 0);
    }
}

bool WaitForExit(EngineProcess& engine, int32_t waitMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    while (!engine.exited && engine.pid > 0) {
        int status = 0;
        const pid_t done = waitpid(engine.pid, &status, WNOHANG);
        if (done == engine.pid || (done < 0 && errno != EINTR)) {
            engine.exited = true;
            engine.waitStatus = status;
            UnregisterGroup(engine.pid);
            break;
        }
        if (Clock::now() >= deadline) break;
        poll(nullptr, 0, 5);
    }
    return engine.exited;
}

bool FailedToLaunch(const EngineProcess& engine) {
    if (!engine.exited || engine.everAnswered || !WIFEXITED(engine.waitStatus)) return false;
    const int code = WEXITSTATUS(engine.waitStatus);
    return code == 126 || code == 127;
}

std::string ExitDescription(const EngineProcess& engine) {
    if (!engine.exited) return "still running";
    if (WIFEXITED(engine.waitStatus)) return "exit status " + std::to_string(WEXITSTATUS(engine.waitStatus));
    if (WIFSIGNALED(engine.waitStatus)) return "signal " + std::to_string(WTERMSIG(engine.waitStatus));
    return "ended";
}

void CloseInput(EngineProcess& engine) {
    CloseFd(engine.toEngine);
}

void StopEngine(EngineProcess& engine, Clock::time_point deadline) {
    if (engine.pid <= 0) return;
    CloseFd(engine.toEngine);
    // Keep emptying its output while it winds down, so a final burst of lines cannot
    // leave it blocked on a full pipe.
    while (!WaitForExit(engine, 0) && Clock::now() < deadline) {
        if (engine.outputClosed) {
            poll(nullptr, 0, 5);
            continue;
        }
        pollfd slot{engine.fromEngine, POLLIN, 0};
        if (poll(&slot, 1, std::min(MillisecondsUntil(deadline), POLL_SLICE_MS)) > 0) {
            ReadAvailable(engine);
            engine.pending.clear();
        }
    }
    if (!engine.exited) {
        if (kill(-engine.pid, SIGKILL) != 0) kill(engine.pid, SIGKILL);
        int status = 0;
        while (waitpid(engine.pid, &status, 0) < 0 && errno == EINTR) {
        }
        engine.exited = true;
        engine.waitStatus = status;
        UnregisterGroup(engine.pid);
    }
    CloseFd(engine.fromEngine);
}

void InstallStopHandlers() {
    std::signal(SIGPIPE, SIG_IGN);  // a write to a dead engine then fails with EPIPE instead
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, StopOnSignal);
}

}  // namespace match
