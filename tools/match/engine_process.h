#pragma once
// One engine as a child process: a command line run through /bin/sh -c with pipes on
// its standard input and output (its standard error is passed through). Every read and
// write takes a deadline on the monotonic clock, so a silent or stuck engine can never
// block the runner. The shell leads a process group of its own, so that stopping an
// engine also stops whatever the command line started.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace match {

using Clock = std::chrono::steady_clock;

// Engines that may run at once (two per game slot), for the stop handlers.
constexpr int32_t MAX_RUNNING_ENGINES = 512;

struct EngineProcess {
    pid_t pid = -1;        // the shell; also the id of the engine's process group
    int toEngine = -1;     // write end of the engine's standard input
    int fromEngine = -1;   // read end of the engine's standard output
    std::string pending;   // bytes read past the last complete line
    bool outputClosed = false;  // end of file seen on its standard output
    bool exited = false;        // the shell has been reaped
    int waitStatus = 0;         // as waitpid reported it, once exited
    bool everAnswered = false;  // at least one whole line was read from it
};

enum IoStatus : int32_t {
    IO_OK = 0,
    IO_TIMEOUT = 1,  // the deadline passed first
    IO_CLOSED = 2,   // the pipe is closed or the process has exited
};

// Starts the command; false (with a reason in error) when the pipes or the fork fail.
bool StartEngine(const std::string& command, EngineProcess& engine, std::string& error);

// Writes the text whole (it should end with a newline).
IoStatus SendText(EngineProcess& engine, std::string_view text, Clock::time_point deadline);

// Reads the next line without its newline (and without a trailing CR). A line longer
// than MAX_LINE bytes is cut there, and the rest is read as the next line.
constexpr size_t MAX_LINE = 65536;
IoStatus ReadLine(EngineProcess& engine, Clock::time_point deadline, std::string& line);

// Whether the process has exited, waiting at most waitMs for it.
bool WaitForExit(EngineProcess& engine, int32_t waitMs);

// True when the shell itself reported that the command could not be found or run
// (exit status 127 or 126) before the engine said anything.
bool FailedToLaunch(const EngineProcess& engine);

// A short description of how the process ended, e.g. "exit status 1" or "signal 11".
std::string ExitDescription(const EngineProcess& engine);

// Closes the engine's standard input: an engine that reads to the end of its input
// then sees end of file.
void CloseInput(EngineProcess& engine);

// Closes the engine's standard input, gives it until the deadline to exit, then kills
// its whole process group; always reaps the process and closes the pipes.
void StopEngine(EngineProcess& engine, Clock::time_point deadline);

// Makes an interrupt or termination of the runner kill the running engines too (they
// are in process groups of their own, out of reach of the terminal's signals).
void InstallStopHandlers();

}  // namespace match
