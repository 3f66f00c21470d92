/*
 * Stands in for a real port in link tests. The test pushes bytes in with feed, and the reader
 * pulls them out through waitForData, bytesWaiting and read, all under one mutex. The public
 * counters let a test check how often the port was opened, purged and asked for its count. present
 * makes open fail, and countLost makes the count unknown.
 */
#pragma once

#include "link/UnitPort.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A port driven by the test: bytes arrive when the test feeds them; every
// read is recorded.
class ScriptedPort : public qv::link::UnitPort {
public:
    std::atomic<bool> present { true };
    std::atomic<int> opens { 0 };
    std::atomic<int> purges { 0 };
    // The port says data are waiting but cannot count them (-1).
    std::atomic<bool> countLost { false };
    std::atomic<int> countQueries { 0 };

    void feed(const std::vector<uint8_t>& bytes)
    {
        std::lock_guard lock(mutex_);
        queue_.insert(queue_.end(), bytes.begin(), bytes.end());
        arrived_.notify_all();
    }

    std::vector<int> reads() const
    {
        std::lock_guard lock(mutex_);
        return reads_;
    }

    bool isOpen() const
    {
        std::lock_guard lock(mutex_);
        return open_;
    }

    std::string name() const override { return "scripted"; }

    bool open(std::string_view description) override
    {
        std::lock_guard lock(mutex_);
        // Fails when the port is absent, already open, or asked for another description; only
        // successful opens are counted.
        if (!present || open_ || description != qv::link::kUnitDescription)
            return false;
        ++opens;
        open_ = true;
        return true;
    }

    void close() override
    {
        std::lock_guard lock(mutex_);
        open_ = false;
    }

    bool setLine() override { return true; }
    bool setRts() override { return true; }
    bool setDtr() override { return true; }

    bool purge() override
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
        ++purges;
        return true;
    }

    qv::link::WaitResult waitForData(std::chrono::milliseconds bound) override
    {
        std::unique_lock lock(mutex_);
        // Returns at once if bytes are already queued. This port never reports Lost.
        if (arrived_.wait_for(lock, bound, [this] { return !queue_.empty(); }))
            return qv::link::WaitResult::DataWaiting;
        return qv::link::WaitResult::TimedOut;
    }

    int bytesWaiting() override
    {
        std::lock_guard lock(mutex_);
        ++countQueries;
        return countLost ? -1 : static_cast<int>(queue_.size());
    }

    int read(uint8_t* buffer, int count) override
    {
        std::lock_guard lock(mutex_);
        // The requested count is logged even when fewer bytes, or none, come back. An empty queue
        // gives 0.
        reads_.push_back(count);
        int n = 0;
        for (; n < count && !queue_.empty(); ++n) {
            buffer[n] = queue_.front();
            queue_.pop_front();
        }
        return n;
    }

private:
    // Mutable so that the const accessors reads and isOpen can lock it.
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<uint8_t> queue_;
    std::vector<int> reads_;
    bool open_ = false;
};
