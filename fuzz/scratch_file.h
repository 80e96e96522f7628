#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora::fuzzing {

// The file that every input of one fuzzing process is written to. It lives in
// a private folder made for the process (in memory under /dev/shm when there
// is one) and is rewritten in place for each input, so a run neither leaves a
// file per input behind nor pays for creating one. The folder goes when the
// object does.
class scratch_file {
  public:
    // name is the file's name inside the folder; its ending picks the grid format.
    explicit scratch_file(const std::string& name);
    ~scratch_file();
    scratch_file(const scratch_file&) = delete;
    scratch_file& operator=(const scratch_file&) = delete;

    const std::string& path() const { return path_; }
    // A file of that name in the same folder.
    std::string beside(const std::string& name) const { return folder_ + "/" + name; }

    // Replaces the file's content with the input. Aborts when it cannot, as a
    // run that reads something else than its input would be worthless.
    void write(const std::uint8_t* data, std::size_t size) const;

  private:
    std::string folder_;
    std::string path_;
};

// Replaces a file's content with the bytes, as scratch_file::write does.
void write_file(const std::string& path, const std::uint8_t* data, std::size_t size);

// A file's whole content; empty when it cannot be read.
std::string bytes_of(const std::string& path);

}  // namespace velmora::fuzzing
