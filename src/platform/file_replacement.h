#pragma once
#include <cstdio>
#include <string>

namespace velmora {

// A file written so that its target never holds part of it. open creates a
// temporary beside the target, exclusively (a file or a link already under
// that name is never written through) and under a name no other writer
// picks; commit flushes it to the disk, renames it over the target and
// flushes the folder, so the new content survives a power loss once commit
// answers. Until then the target keeps its previous bytes: a failure, an
// early destruction or SIGINT/SIGTERM/SIGHUP removes the temporary.
//
// The temporary is named ".<target name>.<process id>-<random>.tmp", the
// target's name shortened where needed to keep within the file system's
// limit; open removes the temporaries of this target left by processes that
// no longer run (killed outright, or by a power loss).
//
// A target that is a device or a pipe is written in place: renaming a file
// over it would replace the device itself and hide its write errors. A pipe
// that nothing reads is refused instead of waiting for a reader. Move-only.
class file_replacement {
  public:
    file_replacement() = default;
    ~file_replacement();
    file_replacement(file_replacement&& other) noexcept;
    file_replacement& operator=(file_replacement&& other) noexcept;
    file_replacement(const file_replacement&) = delete;
    file_replacement& operator=(const file_replacement&) = delete;

    // False with the system's description in error when the folder is
    // missing, the target cannot be written or the temporary not created.
    [[nodiscard]] bool open(const std::string& target, std::string& error);

    [[nodiscard]] bool is_open() const { return file_ != nullptr; }
    std::FILE* stream() const { return file_; }
    const std::string& target_path() const { return target_; }
    // Empty when the target is written in place.
    const std::string& temporary_path() const { return temporary_; }

    // Flushes, syncs, closes and renames over the target. Answers 0, or the
    // errno of the first step that failed (the temporary is then removed).
    [[nodiscard]] int commit() noexcept;

    // commit in two steps, for files replaced together: seal flushes, syncs
    // and closes the temporary, which stays until place renames it over the
    // target (or discard removes it). Each answers 0 or the errno of the
    // step that failed, the temporary then removed. place does not sync the
    // folder: the caller does once all are placed (sync_folder_of).
    [[nodiscard]] int seal() noexcept;
    [[nodiscard]] bool is_sealed() const { return sealed_; }
    [[nodiscard]] int place() noexcept;
    // Closes and removes the temporary; the target is left as it was.
    void discard() noexcept;

    // For a file whose reader checks it whole (a checksum over all of it):
    // commit and seal then rename without waiting for the disk. A power loss
    // may leave such a file empty or cut short, which its reader refuses;
    // it never leaves the target half old, half new.
    void leave_unsynced() noexcept { synced_ = false; }

  private:
    std::FILE* file_ = nullptr;
    std::string target_;
    std::string temporary_;
    int cleanup_slot_ = -1;
    bool sealed_ = false;
    bool synced_ = true;
};

// The call that flushes a file or a folder to the disk, fsync unless a test
// puts its own in place to watch the order of the steps. Answers the
// previous call; nullptr restores fsync.
using sync_call = int (*)(int fd) noexcept;
sync_call replace_sync_call(sync_call call) noexcept;

// The system's description of an errno value.
std::string system_error_text(int error);

// The folder a target lies in ("." for a bare name).
std::string folder_of(const std::string& target);

// Flushes the folder that holds target to the disk, so that the renames in
// it survive a power loss. Best effort: a file system that cannot sync a
// folder has nothing to lose by it.
void sync_folder_of(const std::string& target) noexcept;

}  // namespace velmora
