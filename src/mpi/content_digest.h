#pragma once
#include <array>
#include <cstddef>
#include <string>

struct evp_md_ctx_st;

namespace velmora::mpi {

using digest = std::array<unsigned char, 32>;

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
    // The digest of everything added; the object is then spent.
    digest finish();

  private:
    evp_md_ctx_st* context_;
};

}  // namespace velmora::mpi
