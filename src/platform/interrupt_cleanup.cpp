#include "platform/interrupt_cleanup.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>

namespace velmora {
namespace {

// A signal handler can reach nothing but static storage, so the registered
// paths live in a fixed table here: the one piece of process-wide state the
// writers share. A slot goes free -> filling -> armed -> free; the handler
// only reads armed slots, whose text no longer changes.
enum slot_state : int { slot_free, slot_filling, slot_armed };

struct cleanup_slot {
    std::atomic<int> state{slot_free};
    char path[PATH_MAX];
};

constexpr std::size_t slot_count = 64;
constexpr std::array<int, 3> cleaned_signals = {SIGINT, SIGTERM, SIGHUP};

std::array<cleanup_slot, slot_count>& slots() noexcept {
    static std::array<cleanup_slot, slot_count> table;
    return table;
}

extern "C" void remove_temporaries_and_reraise(int signal_number) {
    for (cleanup_slot& slot : slots())
        if (slot.state.load(std::memory_order_acquire) == slot_armed) unlink(slot.path);
    // The default action ends the program with the signal, so that the
    // parent (a shell, a batch scheduler) sees how it ended.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal_number, &fallback, nullptr);
    raise(signal_number);
}

void install_handlers() noexcept {
    for (int signal_number : cleaned_signals) {
        struct sigaction current {};
        if (sigaction(signal_number, nullptr, &current) != 0) continue;
        if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) continue;
        struct sigaction handler {};
        handler.sa_handler = remove_temporaries_and_reraise;
        sigemptyset(&handler.sa_mask);
        for (int other : cleaned_signals) sigaddset(&handler.sa_mask, other);
        sigaction(signal_number, &handler, nullptr);
    }
}

}  // namespace

int remove_on_interrupt(const std::string& absolute_path) noexcept {
    static_assert(std::atomic<int>::is_always_lock_free);
    static std::once_flag installed;
    try {
        std::call_once(installed, install_handlers);
    } catch (...) {
        return -1;
    }
    if (absolute_path.size() >= PATH_MAX) return -1;
    auto& table = slots();
    for (std::size_t i = 0; i < table.size(); ++i) {
        int expected = slot_free;
        if (!table[i].state.compare_exchange_strong(expected, slot_filling)) continue;
        std::memcpy(table[i].path, absolute_path.c_str(), absolute_path.size() + 1);
        table[i].state.store(slot_armed, std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

void release_on_interrupt(int slot) noexcept {
    if (slot < 0 || static_cast<std::size_t>(slot) >= slot_count) return;
    slots()[static_cast<std::size_t>(slot)].state.store(slot_free, std::memory_order_release);
}

}  // namespace velmora
