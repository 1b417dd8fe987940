#pragma once
// A FIFO nobody writes to must be refused at once. A reader that waits for a writer instead
// would hang the test: while a FifoWatchdog lives, after `limit` it plays a writer that comes
// and goes, which lets such a reader see the end of the file and return, and remembers it had to.
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

class FifoWatchdog {
  public:
    explicit FifoWatchdog(std::string fifo, std::chrono::milliseconds limit = std::chrono::seconds(5))
        : fifo_(std::move(fifo)), thread_([this, limit] { Watch(limit); }) {}
    ~FifoWatchdog() { Stop(); }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // Ends the watch; true when a reader had to be set free.
    bool Stop() {
        {
            const std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
        return released_;
    }

  private:
    void Watch(std::chrono::milliseconds limit) {
        std::unique_lock lock(m_);
        if (cv_.wait_for(lock, limit, [this] { return stop_; })) return;
        do {
            // Read and write: never waits, and counts as a writer for a reader blocked in open.
            const int fd = ::open(fifo_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            released_ = true;
        } while (!cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop_; }));
    }

    std::string fifo_;
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    bool released_ = false;
    std::thread thread_;
};
