#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_group_replacement.h"
#include "platform/file_replacement.h"

namespace velmora {

// An output grid file being written, buffered, through a file_replacement:
// open_for_output creates the temporary beside the target; write_grid fills
// it and moves it over the target only when the whole grid is written, so a
// failed write leaves the previous file untouched. Destroying an output that
// was not finished removes the temporary. Move-only.
class grid_output {
  public:
    grid_output() = default;
    ~grid_output();
    grid_output(grid_output&& other) noexcept;
    grid_output& operator=(grid_output&& other) noexcept;
    grid_output(const grid_output&) = delete;
    grid_output& operator=(const grid_output&) = delete;

    // Creates the temporary beside target. False with the platform's error
    // description when the folder is missing or the target cannot be written.
    [[nodiscard]] bool open(const std::string& target, std::string& error);

    [[nodiscard]] bool is_open() const { return file_.is_open(); }
    const std::string& target_path() const { return file_.target_path(); }
    const std::string& temporary_path() const { return file_.temporary_path(); }

    // Test hook: every write that would take the file past this many bytes
    // fails as a full disk does.
    void fail_writes_after(std::uintmax_t bytes) { fault_after_ = bytes; }

    // Counts bytes that another writer (GDAL) put into the temporary, so that
    // the test hook above fails them as a full disk would.
    void count_written_elsewhere(std::uintmax_t bytes);

    // Writes out what is buffered, so that other writers (other processes)
    // may fill the temporary from `at` on, the bytes written so far. False
    // when a write has failed.
    [[nodiscard]] bool hand_over(std::uintmax_t& at);
    // After other writers have put `bytes` more after the handed-over end:
    // the next writes and the move over the target follow them.
    void take_back(std::uintmax_t bytes);

    // Appends text to the output buffer.
    void write(std::string_view text);
    // Room for at least n characters (n at most min_room) in an open output;
    // advance with done().
    static constexpr std::size_t min_room = 256;
    char* room(std::size_t n) {
        if (capacity_ - used_ < n) flush();
        return buffer_.get() + used_;
    }
    void done(char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

    // True once a write has failed; error_text() then holds the description.
    [[nodiscard]] bool failed() const { return error_ != 0; }
    std::string error_text() const;

    // Flushes, closes and moves the file over the target. False (with
    // error_text) when any of that failed; the temporary is then removed.
    [[nodiscard]] bool finish();
    // As finish, with the side files of the group replaced together with it
    // (the grid last); on a failure no file of the group has changed.
    [[nodiscard]] bool finish(file_group_replacement& side_files);
    // Closes and removes the temporary; the target is left as it was.
    void discard() noexcept;

  private:
    void flush();

    file_replacement file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    std::uintmax_t written_ = 0;
    std::uintmax_t fault_after_ = UINTMAX_MAX;
    int error_ = 0;  // errno of the first failed write
};

}  // namespace velmora
