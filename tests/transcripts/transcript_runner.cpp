// Runs one protocol transcript against the real engine binary.
//
//   transcript_runner [--launcher PROGRAM] [--send-crlf] [--expect-crlf] ENGINE TRANSCRIPT [TIMEOUT_SECONDS]
//
//   --launcher PROGRAM  run the engine as "PROGRAM ENGINE" (a Windows build under wine64)
//   --send-crlf         end every line sent with "\r\n"
//   --expect-crlf       every line the engine prints must end with "\r\n"; the CR is
//                       dropped before the line is compared
//
// Transcript lines:
//   > TEXT    a line sent to the engine, ended by "\n"; a TEXT ending in the two
//             characters \r is sent with "\r\n" in their place
//   < TEXT    the next line the engine must print; '*' stands for any run of
//             characters within that line, everything else must match byte for byte
//   # ...     a comment; blank lines are ignored too
// Every '>' line is sent, then the engine's input is closed. The engine must print
// exactly the '<' lines, in order and nothing else, each ended by a newline, and
// exit with status 0 within the timeout (default 30 seconds).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Transcript {
    std::string input;
    std::vector<std::string> expected;
    std::vector<int> expectedLineNumbers;  // in the transcript file, for messages
};

bool LoadTranscript(const char* path, bool sendCrlf, Transcript& transcript) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::string text = line.size() > 2 ? line.substr(2) : "";
        if (line.size() >= 2 && line[1] != ' ') {
            std::cerr << path << ":" << number << ": expected '> ' or '< ' at the start\n";
            return false;
        }
        if (line[0] == '>') {
            const bool markedCr = text.size() >= 2 && text.compare(text.size() - 2, 2, "\\r") == 0;
            if (markedCr) text.erase(text.size() - 2);
            transcript.input += text + (markedCr || sendCrlf ? "\r\n" : "\n");
        } else if (line[0] == '<') {
            transcript.expected.push_back(text);
            transcript.expectedLineNumbers.push_back(number);
        } else {
            std::cerr << path << ":" << number << ": unknown line kind '" << line[0] << "'\n";
            return false;
        }
    }
    return true;
}

// '*' matches any run of characters, possibly empty.
bool Matches(const std::string& pattern, const std::string& text) {
    size_t p = 0, t = 0, starP = std::string::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::string Visible(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\r') out += "\\r";
        else if (static_cast<unsigned char>(c) < 32) out += "\\x" + std::to_string(int(c));
        else out += c;
    }
    return out;
}

struct RunResult {
    std::string output;
    bool timedOut = false;
    int status = 0;
};

bool RunEngine(const char* launcher, const char* engine, const std::string& input, int timeoutSeconds, RunResult& result) {
    int toEngine[2], fromEngine[2];
    if (pipe(toEngine) != 0 || pipe(fromEngine) != 0) {
        perror("pipe");
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return false;
    }
    if (pid == 0) {
        dup2(toEngine[0], STDIN_FILENO);
        dup2(fromEngine[1], STDOUT_FILENO);
        close(toEngine[0]);
        close(toEngine[1]);
        close(fromEngine[0]);
        close(fromEngine[1]);
        if (launcher != nullptr) execl(launcher, launcher, engine, static_cast<char*>(nullptr));
        else execl(engine, engine, static_cast<char*>(nullptr));
        perror("exec");
        _exit(127);
    }
    close(toEngine[0]);
    close(fromEngine[1]);
    int writeFd = toEngine[1];
    const int readFd = fromEngine[0];
    fcntl(writeFd, F_SETFL, fcntl(writeFd, F_GETFL) | O_NONBLOCK);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    size_t written = 0;
    if (input.empty()) {
        close(writeFd);
        writeFd = -1;
    }
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[2] = {{readFd, POLLIN, 0}, {writeFd, POLLOUT, 0}};
        const int ready = poll(fds, writeFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            perror("poll");
            kill(pid, SIGKILL);
            break;
        }
        if (writeFd >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(writeFd, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            // The engine may stop reading (after END): what it did not take is dropped.
            if (written == input.size() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                close(writeFd);
                writeFd = -1;
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[4096];
            const ssize_t n = read(readFd, buffer, sizeof buffer);
            if (n > 0) result.output.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR) break;  // end of the engine's output
        }
    }
    if (writeFd >= 0) close(writeFd);
    close(readFd);

    // The output is closed; the exit must follow within the same timeout.
    for (;;) {
        const pid_t done = waitpid(pid, &result.status, WNOHANG);
        if (done == pid) break;
        if (done < 0) {
            perror("waitpid");
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &result.status, 0);
            break;
        }
        usleep(1000);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* launcher = nullptr;
    bool sendCrlf = false, expectCrlf = false;
    int arg = 1;
    for (; arg < argc && argv[arg][0] == '-' && argv[arg][1] == '-'; ++arg) {
        const std::string option = argv[arg];
        if (option == "--launcher" && arg + 1 < argc) launcher = argv[++arg];
        else if (option == "--send-crlf") sendCrlf = true;
        else if (option == "--expect-crlf") expectCrlf = true;
        else {
            std::cerr << "unknown option " << option << "\n";
            return 2;
        }
    }
    const int positional = argc - arg;
    if (positional < 2 || positional > 3) {
        std::cerr << "usage: transcript_runner [--launcher PROGRAM] [--send-crlf] [--expect-crlf] ENGINE "
                     "TRANSCRIPT [TIMEOUT_SECONDS]\n";
        return 2;
    }
    const char* engine = argv[arg];
    const char* transcriptPath = argv[arg + 1];
    signal(SIGPIPE, SIG_IGN);
    const int timeoutSeconds = positional == 3 ? std::atoi(argv[arg + 2]) : 30;
    Transcript transcript;
    if (!LoadTranscript(transcriptPath, sendCrlf, transcript)) {
        std::cerr << "cannot read transcript " << transcriptPath << "\n";
        return 2;
    }
    RunResult run;
    if (!RunEngine(launcher, engine, transcript.input, timeoutSeconds, run)) return 2;

    std::vector<std::string> lines;
    size_t start = 0;
    int missingCr = 0;  // the first line printed without the CR it must end with, from 1
    for (size_t nl; (nl = run.output.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = run.output.substr(start, nl - start);
        if (expectCrlf) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            else if (missingCr == 0) missingCr = static_cast<int>(lines.size()) + 1;
        }
        lines.push_back(line);
    }
    const std::string unterminated = run.output.substr(start);

    bool ok = true;
    const size_t common = std::min(lines.size(), transcript.expected.size());
    for (size_t i = 0; i < common; ++i) {
        if (Matches(transcript.expected[i], lines[i])) continue;
        std::cerr << transcriptPath << ":" << transcript.expectedLineNumbers[i] << ": output line " << i + 1
                  << "\n  expected: " << Visible(transcript.expected[i]) << "\n  printed:  " << Visible(lines[i])
                  << "\n";
        ok = false;
        break;
    }
    if (ok && lines.size() < transcript.expected.size()) {
        std::cerr << transcriptPath << ":" << transcript.expectedLineNumbers[lines.size()]
                  << ": the engine stopped printing before: " << Visible(transcript.expected[lines.size()])
                  << "\n";
        ok = false;
    }
    if (ok && lines.size() > transcript.expected.size()) {
        std::cerr << "extra output line " << transcript.expected.size() + 1 << ": "
                  << Visible(lines[transcript.expected.size()]) << "\n";
        ok = false;
    }
    if (missingCr != 0) {
        std::cerr << "output line " << missingCr << " ends with a bare newline, not CR LF\n";
        ok = false;
    }
    if (!unterminated.empty()) {
        std::cerr << "output ends without a newline: " << Visible(unterminated) << "\n";
        ok = false;
    }
    if (run.timedOut) {
        std::cerr << "timed out after " << timeoutSeconds << " s\n";
        ok = false;
    } else if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
        if (WIFSIGNALED(run.status)) std::cerr << "engine killed by signal " << WTERMSIG(run.status) << "\n";
        else std::cerr << "engine exit status " << WEXITSTATUS(run.status) << ", expected 0\n";
        ok = false;
    }
    if (!ok) {
        std::cerr << "--- whole output ---\n";
        for (const auto& line : lines) std::cerr << Visible(line) << "\n";
        return 1;
    }
    std::cout << transcript.expected.size() << " lines matched\n";
    return 0;
}
