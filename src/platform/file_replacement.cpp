#include "platform/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "platform/interrupt_cleanup.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int name_attempts = 16;
constexpr std::size_t random_digits = 12;
// ".", ".", the widest process id, "-", the random digits, ".tmp": what the
// temporary adds to the target's name at most.
constexpr std::size_t name_overhead = 1 + 1 + 10 + 1 + random_digits + 4;

// The target's name cut to leave room for what the temporary adds, at a
// character's start so that a cut never splits a UTF-8 sequence.
std::string shortened_name(const std::string& target, const std::string& folder) {
    std::string name = fs::path(target).filename().string();
    long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0) limit = NAME_MAX;
    const std::size_t room =
        static_cast<std::size_t>(limit) > name_overhead ? limit - name_overhead : 1;
    if (name.size() <= room) return name;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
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

std::string random_suffix(std::mt19937_64& random) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string suffix;
    std::uint64_t bits = random();
    for (std::size_t i = 0; i < random_digits; ++i, bits >>= 4) suffix += hex[bits & 15];
    return suffix;
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The process id in a temporary's name that starts with prefix, or 0 when
// the name is not one of ours.
pid_t writer_of(std::string_view name, std::string_view prefix) {
    constexpr std::string_view ending = ".tmp";
    if (name.size() <= prefix.size() + random_digits + 1 + ending.size()) return 0;
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    if (name.substr(name.size() - ending.size()) != ending) return 0;
    name.remove_suffix(ending.size());
    std::string_view random = name.substr(name.size() - random_digits);
    for (char c : random)
        if (!is_hex(c)) return 0;
    name.remove_suffix(random_digits);
    if (name.back() != '-') return 0;
    name.remove_suffix(1);
    if (name.empty() || name.size() > 10) return 0;
    long long pid = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Removes the temporaries of this target whose writers no longer run. A
// process that exists but belongs to someone else (EPERM) still runs.
void remove_stale_temporaries(const std::string& folder, const std::string& prefix) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const pid_t self = getpid();
    while (dirent* entry = readdir(dir)) {
        pid_t writer = writer_of(entry->d_name, prefix);
        if (writer == 0 || writer == self) continue;
        if (kill(writer, 0) == 0 || errno != ESRCH) continue;
        unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

int system_sync(int fd) noexcept { return fsync(fd); }

std::atomic<sync_call> current_sync{&system_sync};

int sync_fd(int fd) noexcept { return current_sync.load()(fd); }

// Best effort: a file system that cannot sync a folder has nothing to lose
// by it, and the rename has already happened.
void sync_folder(const std::string& folder) noexcept {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    sync_fd(fd);
    close(fd);
}

// fsync on a file system that does not take it (EINVAL) is no failure.
int sync_file(std::FILE* file) noexcept {
    if (sync_fd(fileno(file)) == 0 || errno == EINVAL || errno == ENOTSUP) return 0;
    return errno ? errno : EIO;
}

}  // namespace

sync_call replace_sync_call(sync_call call) noexcept {
    return current_sync.exchange(call ? call : &system_sync);
}

std::string system_error_text(int error) { return std::generic_category().message(error); }

std::string folder_of(const std::string& target) {
    fs::path parent = fs::path(target).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

void sync_folder_of(const std::string& target) noexcept { sync_folder(folder_of(target)); }

file_replacement::~file_replacement() { discard(); }

file_replacement::file_replacement(file_replacement&& other) noexcept { *this = std::move(other); }

file_replacement& file_replacement::operator=(file_replacement&& other) noexcept {
    if (this == &other) return *this;
    discard();
    file_ = other.file_;
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    cleanup_slot_ = other.cleanup_slot_;
    sealed_ = other.sealed_;
    synced_ = other.synced_;
    other.file_ = nullptr;
    other.temporary_.clear();
    other.cleanup_slot_ = -1;
    other.sealed_ = false;
    return *this;
}

bool file_replacement::open(const std::string& target, std::string& error) {
    discard();
    synced_ = true;
    target_ = target;

    // The target must be writable now, as it would be when written in place:
    // a folder or a read-only file is refused before anything is created.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            int failure = errno ? errno : EACCES;
            error = failure == ENXIO && S_ISFIFO(old.st_mode)
                        ? target + ": no program reads from this pipe"
                        : system_error_text(failure);
            return false;
        }
        if (!S_ISREG(old.st_mode)) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            file_ = fdopen(fd, "wb");
            if (!file_) {
                error = system_error_text(errno ? errno : EIO);
                close(fd);
                return false;
            }
            return true;
        }
        close(fd);
    }

    const std::string folder = folder_of(target);
    std::string prefix(1, '.');
    prefix.append(shortened_name(target, folder)).push_back('.');
    remove_stale_temporaries(folder, prefix);

    std::error_code ec;
    const fs::path absolute_folder = fs::absolute(folder, ec);
    std::string owner = prefix;
    owner.append(std::to_string(getpid())).push_back('-');
    std::mt19937_64 random(name_seed());
    int fd = -1;
    int failure = EEXIST;
    for (int attempt = 0; attempt < name_attempts && fd < 0; ++attempt) {
        const std::string name = owner + random_suffix(random) + ".tmp";
        temporary_ = (fs::path(folder) / name).string();
        // Registered before it exists: a signal between the two finds nothing
        // to remove, rather than leaving the file behind.
        cleanup_slot_ = remove_on_interrupt((absolute_folder / name).string());
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) break;
        failure = errno ? errno : EIO;
        release_on_interrupt(cleanup_slot_);
        cleanup_slot_ = -1;
        if (failure != EEXIST) break;
    }
    if (fd < 0) {
        error = system_error_text(failure);
        temporary_.clear();
        return false;
    }
    // The new file takes the old one's permissions.
    if (exists) fchmod(fd, old.st_mode & 07777);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        error = system_error_text(errno ? errno : EIO);
        close(fd);
        discard();
        return false;
    }
    return true;
}

int file_replacement::commit() noexcept {
    const bool renames = !temporary_.empty();
    if (int failure = seal()) return failure;
    if (int failure = place()) return failure;
    if (renames && synced_) sync_folder_of(target_);
    return 0;
}

int file_replacement::seal() noexcept {
    if (!file_) {
        discard();
        return EBADF;
    }
    int failure = 0;
    errno = 0;
    if (std::fflush(file_) != 0) failure = errno ? errno : EIO;
    if (!failure && std::ferror(file_)) failure = EIO;
    if (!failure && !temporary_.empty() && synced_) failure = sync_file(file_);
    errno = 0;
    if (std::fclose(file_) != 0 && !failure) failure = errno ? errno : EIO;
    file_ = nullptr;
    if (failure) {
        discard();
        return failure;
    }
    sealed_ = true;
    return 0;
}

int file_replacement::place() noexcept {
    if (!sealed_) {
        discard();
        return EBADF;
    }
    sealed_ = false;
    if (temporary_.empty()) return 0;  // written in place
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int failure = errno ? errno : EIO;
        discard();
        return failure;
    }
    release_on_interrupt(cleanup_slot_);
    cleanup_slot_ = -1;
    temporary_.clear();
    return 0;
}

void file_replacement::discard() noexcept {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    sealed_ = false;
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
    release_on_interrupt(cleanup_slot_);
    cleanup_slot_ = -1;
}

}  // namespace velmora
