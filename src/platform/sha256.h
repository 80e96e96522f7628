#pragma once
#include <array>
#include <cstddef>
#include <string>

struct evp_md_ctx_st;

namespace velmora {

using digest = std::array<unsigned char, 32>;

// The digest as 64 lower-case hexadecimal digits.
std::string hex_of(const digest& sum);

// SHA-256 (OpenSSL's) over the bytes fed in, in the order they come.
class sha256 {
  public:
    sha256();
    ~sha256();
    sha256(const sha256&) = delete;
    sha256& operator=(const sha256&) = delete;

    void add(const void* data, std::size_t size);
    template <class T>
    void add_value(const T& value) {
        add(&value, sizeof value);
    }
    // The length, then the characters: "ab" + "c" differs from "a" + "bc".
    void add_text(const std::string& text) {
        add_value(text.size());
        add(text.data(), text.size());
    }
    // The whole content of the file at path; false with the file's path and
    // the system's description in error. Only a regular file is read: a pipe
    // or a device is refused rather than waited on.
    [[nodiscard]] bool add_file(const std::string& path, std::string& error);
    // The digest of everything added; the object is then spent.
    digest finish();

  private:
    evp_md_ctx_st* context_;
};

}  // namespace velmora
