#include "grids/grid_output.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t output_buffer_size = std::size_t{1} << 20;
constexpr int name_attempts = 16;

std::string describe(int error) { return std::generic_category().message(error); }

// A name for the temporary beside the target, hidden and unlikely to be taken.
std::string temporary_name(const fs::path& target, std::mt19937_64& random) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string suffix;
    std::uint64_t bits = random();
    for (int i = 0; i < 12; ++i, bits >>= 4) suffix += hex[bits & 15];
    fs::path name = "." + target.filename().string() + "." + suffix + ".tmp";
    return (target.parent_path() / name).string();
}

// Seeds the name generator; falls back to the clock where the system offers
// no random source, as the exclusive create still guards against clashes.
std::uint64_t name_seed() noexcept {
    std::uint64_t clock =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ clock;
    } catch (...) {
        return clock;
    }
}

}  // namespace

grid_output::~grid_output() { discard(); }

grid_output::grid_output(grid_output&& other) noexcept { *this = std::move(other); }

grid_output& grid_output::operator=(grid_output&& other) noexcept {
    if (this == &other) return *this;
    discard();
    file_ = other.file_;
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    buffer_ = std::move(other.buffer_);
    capacity_ = other.capacity_;
    used_ = other.used_;
    written_ = other.written_;
    fault_after_ = other.fault_after_;
    error_ = other.error_;
    other.file_ = nullptr;
    other.temporary_.clear();
    other.capacity_ = other.used_ = 0;
    other.error_ = 0;
    return *this;
}

bool grid_output::open(const std::string& target, std::string& error) {
    discard();
    target_ = target;
    error_ = 0;
    written_ = 0;
    used_ = 0;

    // The target must be writable now, as it would be when written in place:
    // a folder or a read-only file is refused before anything is created.
    std::error_code ec;
    fs::file_status status = fs::status(target, ec);
    if (fs::exists(status)) {
        errno = 0;
        std::FILE* probe = std::fopen(target.c_str(), "r+b");
        if (!probe) {
            error = describe(errno ? errno : EACCES);
            return false;
        }
        std::fclose(probe);
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        // A device or a pipe is written in place: renaming a file over it
        // would replace the device itself and hide its write errors.
        errno = 0;
        file_ = std::fopen(target.c_str(), "wb");
        if (!file_) {
            error = describe(errno ? errno : EACCES);
            return false;
        }
        if (!buffer_) buffer_ = std::make_unique<char[]>(output_buffer_size);
        capacity_ = output_buffer_size;
        return true;
    }

    std::mt19937_64 random(name_seed());
    fs::path target_path(target);
    for (int attempt = 0; attempt < name_attempts && !file_; ++attempt) {
        temporary_ = temporary_name(target_path, random);
        errno = 0;
        file_ = std::fopen(temporary_.c_str(), "wbx");
        if (!file_ && errno != EEXIST) break;
    }
    if (!file_) {
        error = describe(errno ? errno : EEXIST);
        temporary_.clear();
        return false;
    }
    if (fs::exists(status)) fs::permissions(temporary_, status.permissions(), ec);
    if (!buffer_) buffer_ = std::make_unique<char[]>(output_buffer_size);
    capacity_ = output_buffer_size;
    return true;
}

void grid_output::write(std::string_view text) {
    if (!buffer_) return;  // never opened
    while (!text.empty()) {
        if (used_ == capacity_) flush();
        std::size_t n = std::min(text.size(), capacity_ - used_);
        std::memcpy(buffer_.get() + used_, text.data(), n);
        used_ += n;
        text.remove_prefix(n);
    }
}

void grid_output::flush() {
    std::size_t n = used_;
    used_ = 0;
    if (n == 0 || error_ || !file_) return;
    if (written_ + n > fault_after_) {
        error_ = ENOSPC;
        return;
    }
    errno = 0;
    if (std::fwrite(buffer_.get(), 1, n, file_) != n) {
        error_ = errno ? errno : EIO;
        return;
    }
    written_ += n;
}

std::string grid_output::error_text() const { return describe(error_); }

bool grid_output::finish() {
    if (!file_) {
        if (!error_) error_ = EBADF;
        discard();
        return false;
    }
    flush();
    errno = 0;
    if (!error_ && std::fflush(file_) != 0) error_ = errno ? errno : EIO;
    errno = 0;
    if (std::fclose(file_) != 0 && !error_) error_ = errno ? errno : EIO;
    file_ = nullptr;
    if (!error_ && !temporary_.empty()) {
        std::error_code ec;
        fs::rename(temporary_, target_, ec);
        if (ec) error_ = ec.value();
    }
    if (error_) {
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void grid_output::discard() noexcept {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) {
        std::error_code ec;
        fs::remove(temporary_, ec);
        temporary_.clear();
    }
    used_ = 0;
}

}  // namespace velmora
