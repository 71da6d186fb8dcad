#pragma once
// A wake-up for poll(): an eventfd that stays readable from Signal() until Reset(). Created on
// demand, so that an owner can try again after the system refused it (out of descriptors).

#include <atomic>

namespace quillon {

class Wakeup {
public:
    Wakeup() = default;
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    // Creates the eventfd unless it exists; false, with errno set, when the system refuses.
    // One thread creates; others may signal meanwhile.
    bool Create();
    bool IsValid() const { return fd >= 0; }
    int Fd() const { return fd; }
    // Both do nothing while the wake-up does not exist.
    void Signal();
    void Reset();

private:
    std::atomic<int> fd{-1};
};

}  // namespace quillon
