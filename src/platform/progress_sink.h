#pragma once
#include <string>

namespace velmora {

// Where long work reports what it is doing: the status text and a gauge
// position from 0 to 32000 (a fraction of the work times 32000).
class progress_sink {
  public:
    virtual ~progress_sink() = default;
    // Sets the status text, the gauge and the bar's visibility together, in that order.
    virtual void show_progress(const std::string& text, int position, bool visible) = 0;
    // Gauge 0, empty status text, bar hidden.
    virtual void end_progress() = 0;
    // Called by long work between its progress steps, as often as every
    // source, from the thread that shows the progress: the steps of a pass
    // may be tens of seconds apart on a few cores, and a display that takes
    // input (and throws work_stopped) takes it here too. Nothing is shown.
    virtual void keep_alive() {}
};

// A sink that shows nothing, for callers with no display.
class silent_progress final : public progress_sink {
  public:
    void show_progress(const std::string&, int, bool) override {}
    void end_progress() override {}
};

inline constexpr int progress_full = 32000;

// Thrown by a progress display from show_progress or keep_alive when the user has asked the
// work to stop. The work gives up at that row; what it has built so far goes
// with the unwinding, and an output file it was writing is left as it was
// (writes go to a temporary). Not a std::exception: no error handler is to
// take it for a failure.
struct work_stopped {};

}  // namespace velmora
