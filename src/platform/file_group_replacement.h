#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replacement.h"

namespace velmora {

// Files that belong together (a grid with its .prj and .aux.xml, a picture
// with its world file) replaced together, so that no reader finds a new main
// file beside an old side file. Every member is written to its own
// file_replacement temporary first; commit syncs them all and only then
// renames them, the side files first and the main file last. A failure
// before the renames removes every temporary and leaves every old member as
// it was. A side file that the new version no longer has is removed in the
// same step. Concurrent writers of the same folder take their turns for the
// renames (a lock on the folder), so that a group never ends up with members
// of two writers. Move-only.
class file_group_replacement {
  public:
    file_group_replacement() = default;
    file_group_replacement(file_group_replacement&&) noexcept = default;
    file_group_replacement& operator=(file_group_replacement&&) noexcept = default;
    file_group_replacement(const file_group_replacement&) = delete;
    file_group_replacement& operator=(const file_group_replacement&) = delete;

    // A side file with these bytes, written now to a temporary beside
    // target. False, with the system's description in error and failed_path()
    // naming the target, when the temporary cannot be made or written; the
    // group is then discarded.
    [[nodiscard]] bool add(const std::string& target, std::string_view bytes, std::string& error);

    // A side file that the new version has no more: removed, when it exists,
    // once the other members are in place and before the main file is.
    void remove_stale(const std::string& target);

    // Seals the side files and main (written by the caller into its own
    // temporary), then renames them, main last, and flushes the folder.
    // Answers 0 or the errno of the first failure, failed_path() then naming
    // the file; every temporary left is removed.
    [[nodiscard]] int commit(file_replacement& main) noexcept;
    const std::string& failed_path() const { return failed_path_; }

    // Removes every temporary; the targets are left as they were.
    void discard() noexcept;

    [[nodiscard]] bool empty() const { return members_.empty() && stale_.empty(); }

  private:
    std::vector<file_replacement> members_;
    std::vector<std::string> stale_;
    std::string failed_path_;
};

}  // namespace velmora
