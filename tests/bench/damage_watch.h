#pragma once
#include <chrono>
#include <cstdint>

namespace horodisk::bench {

// What the X server has drawn into a window (or, on the root window, anywhere on the
// screen), from the DAMAGE extension on a connection of its own: the moment a user sees a
// frame, which a paint event only promises.
class DamageWatch {
  public:
    using Clock = std::chrono::steady_clock;

    // window 0: the root window. ok() is false without an X server or the extension.
    explicit DamageWatch(unsigned long window = 0);
    ~DamageWatch();
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;
    bool ok() const { return damage_ != 0; }

    // Seconds from `start` to the last damage after which the window stayed still for
    // `quiet`, running the Qt event loop meanwhile; 0 when nothing was drawn in `limit`.
    double SecondsToStill(Clock::time_point start,
                          std::chrono::milliseconds quiet = std::chrono::milliseconds(60),
                          std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Forgets the damage so far (after an untimed step).
    void Drain();
    int events() const { return events_; }

  private:
    // Reads the damage that has arrived; true when there was any.
    bool Read();

    void* display_ = nullptr;  // Display*, kept out of the header with X's macros
    unsigned long damage_ = 0;
    int eventBase_ = 0;
    int events_ = 0;
};

}  // namespace horodisk::bench
