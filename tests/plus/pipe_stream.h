#pragma once
// An input stream fed by the test while another thread reads it: reads block until the
// test writes more or closes it, as a manager's pipe does.
#include <condition_variable>
#include <istream>
#include <mutex>
#include <streambuf>
#include <string>

namespace plus_test {

class PipeBuffer : public std::streambuf {
public:
    void Write(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ += text;
        more_.notify_all();
    }
    void Close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        more_.notify_all();
    }

protected:
    int underflow() override {
        std::unique_lock<std::mutex> lock(mutex_);
        more_.wait(lock, [this] { return !pending_.empty() || closed_; });
        if (pending_.empty()) return traits_type::eof();
        current_ = pending_[0];
        pending_.erase(0, 1);
        setg(&current_, &current_, &current_ + 1);
        return traits_type::to_int_type(current_);
    }

private:
    std::mutex mutex_;
    std::condition_variable more_;
    std::string pending_;
    bool closed_ = false;
    char current_ = 0;
};

struct PipeStream {
    PipeBuffer buffer;
    std::istream in{&buffer};
};

}  // namespace plus_test
