#include "platform/file_group_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace velmora {
namespace {

// Held while a group's members are renamed. flock on the folder itself: no
// lock file is left behind, and a folder is there for every writer of it.
// Where the file system takes no such lock (some network ones), the renames
// go on without it.
class folder_lock {
  public:
    explicit folder_lock(const std::string& target) noexcept
        : fd_(::open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~folder_lock() {
        if (fd_ >= 0) close(fd_);  // closing releases the lock
    }
    folder_lock(const folder_lock&) = delete;
    folder_lock& operator=(const folder_lock&) = delete;

  private:
    int fd_;
};

}  // namespace

bool file_group_replacement::add(const std::string& target, std::string_view bytes,
                                 std::string& error) {
    file_replacement file;
    if (!file.open(target, error)) {
        discard();
        failed_path_ = target;
        return false;
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) != bytes.size()) {
        error = system_error_text(errno ? errno : EIO);
        file.discard();
        discard();
        failed_path_ = target;
        return false;
    }
    members_.push_back(std::move(file));
    return true;
}

void file_group_replacement::remove_stale(const std::string& target) { stale_.push_back(target); }

int file_group_replacement::commit(file_replacement& main) noexcept {
    failed_path_.clear();
    auto fail = [&](const std::string& path, int failure) {
        const std::string failed = path;  // path may be a member's, gone with it
        main.discard();
        discard();
        failed_path_ = failed;
        return failure;
    };
    for (file_replacement& member : members_)
        if (int failure = member.seal()) return fail(member.target_path(), failure);
    const bool renames = !main.temporary_path().empty();
    if (int failure = main.seal()) return fail(main.target_path(), failure);
    {
        folder_lock turn(main.target_path());
        for (file_replacement& member : members_)
            if (int failure = member.place()) return fail(member.target_path(), failure);
        for (const std::string& stale : stale_)
            if (unlink(stale.c_str()) != 0 && errno != ENOENT)
                return fail(stale, errno ? errno : EIO);
        if (int failure = main.place()) return fail(main.target_path(), failure);
    }
    if (renames || !members_.empty() || !stale_.empty()) sync_folder_of(main.target_path());
    members_.clear();
    stale_.clear();
    return 0;
}

void file_group_replacement::discard() noexcept {
    failed_path_.clear();
    for (file_replacement& member : members_) member.discard();
    members_.clear();
    stale_.clear();
}

}  // namespace velmora
