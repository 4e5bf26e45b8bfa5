// A watchdog for calls that may never return: it ends the test program, naming the case it was
// in, when a case takes more than a few seconds, so that a hang fails the test at once rather
// than at the time limit of the whole run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class TWatchdog {
public:
    TWatchdog() : Thread([this] { Watch(); }) {}
    ~TWatchdog() {
        {
            const std::lock_guard<std::mutex> l(Lock);
            Stop = true;
        }
        Wake.notify_all();
        Thread.join();
    }
    TWatchdog(const TWatchdog &) = delete;
    TWatchdog &operator=(const TWatchdog &) = delete;

    // A new case starts: it has its own few seconds.
    void Arm(std::string Case) {
        const std::lock_guard<std::mutex> l(Lock);
        Current = std::move(Case);
        Deadline = std::chrono::steady_clock::now() + Limit;
    }

private:
    static constexpr std::chrono::seconds Limit{5};
    void Watch() {
        std::unique_lock<std::mutex> l(Lock);
        while (!Stop) {
            if (Wake.wait_until(l, Deadline, [this] { return Stop; })) return;
            if (std::chrono::steady_clock::now() >= Deadline) {
                std::fprintf(stderr, "No answer within %lld s: %s\n", static_cast<long long>(Limit.count()),
                             Current.c_str());
                std::abort();
            }
        }
    }

    std::mutex Lock;
    std::condition_variable Wake;
    std::string Current = "(none yet)";
    std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::now() + Limit;
    bool Stop = false;
    std::thread Thread;
};
