#include "protocol/threaded_input.h"

#include "protocol/board_list.h"
#include "protocol/line_parser.h"

namespace protocol {

std::string LowerCommandWord(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && IsSpace(line[i])) ++i;
    std::string word;
    for (; i < line.size() && !IsSpace(line[i]); ++i) {
        const char c = line[i];
        word.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    return word;
}

bool IsMoveNowInfo(std::string_view line) {
    if (ReadCommandWord(line) != Command::INFO) return false;
    const ScannedFields fields = ScanFields(line, "%s %s %d");
    return fields.Complete() && fields.words[1] == "timeout_turn" && fields.numbers[0] == 0;
}

ThreadedInput::ThreadedInput(std::istream& in) : in_(in), reader_([this] { ReadAll(); }) {}

ThreadedInput::~ThreadedInput() {
    if (reader_.joinable()) reader_.join();
}

// Reads until the end of input, or through the first END command: nothing after END
// is ever handled, and the reader must not block the process's exit on a console that
// stays open. It follows the lists as the command loop reads them, so that an END
// inside one stays a list line, as it is for Korvessa.
void ThreadedInput::ReadAll() {
    std::string line;
    bool inList = false;
    for (;;) {
        const bool got = static_cast<bool>(std::getline(in_, line));
        std::lock_guard<std::mutex> lock(mutex_);
        if (!got) {
            ended_ = true;
            arrived_.notify_all();
            return;
        }
        const bool command = !inList;
        bool end = false;
        if (command) {
            const Command word = ReadCommandWord(line);
            end = word == Command::END;
            inList = ReadsList(word);
        } else if (IsBoardListEnd(line)) {
            inList = false;
        }
        lines_.push_back({line, command});
        if (end) ended_ = true;
        arrived_.notify_all();
        if (end) return;
    }
}

bool ThreadedInput::ReadLine(std::string& line) {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait(lock, [this] { return !lines_.empty() || ended_; });
    if (lines_.empty()) return false;
    line = std::move(lines_.front().text);
    lines_.pop_front();
    return true;
}

size_t ThreadedInput::Pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.size();
}

bool ThreadedInput::Ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
}

bool ThreadedInput::StopRequested() {
    std::lock_guard<std::mutex> lock(mutex_);
    bool stop = ended_;
    for (auto it = lines_.begin(); it != lines_.end(); ++it) {
        if (!it->command) continue;
        if (LowerCommandWord(it->text) == "yxstop") {
            lines_.erase(it);
            return true;
        }
        if (IsMoveNowInfo(it->text) || ReadCommandWord(it->text) == Command::END) stop = true;
    }
    return stop;
}

}  // namespace protocol
