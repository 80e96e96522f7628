/*
 * Computes a SHA-256 digest over OpenSSL's EVP interface, fed in pieces from memory or from whole
 * files. The constructor starts the digest, add and add_file extend it in call order, and finish
 * closes it; hex_of turns the result into text.
 */
#include "platform/sha256.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <vector>

#include "platform/file_replacement.h"

namespace velmora {

sha256::sha256() : context_(EVP_MD_CTX_new()) {
    if (!context_ || EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) != 1) {
        // A constructor that throws gets no destructor call, so the context is freed here; freeing
        // null does nothing.
        EVP_MD_CTX_free(context_);
        throw std::bad_alloc();
    }
}

sha256::~sha256() { EVP_MD_CTX_free(context_); }

void sha256::add(const void* data, std::size_t size) {
    if (size > 0) EVP_DigestUpdate(context_, data, size);
}

bool sha256::add_file(const std::string& path, std::string& error) {
    // O_NONBLOCK: a pipe with no writer never stalls the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = path + ": " + system_error_text(errno);
        return false;
    }
    struct stat about {};
    // Checked on the open descriptor, so the file tested is the one read.
    if (fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) {
        const int failure = S_ISDIR(about.st_mode) ? EISDIR : EINVAL;
        error = path + ": " + system_error_text(failure);
        ::close(fd);
        return false;
    }
    std::vector<unsigned char> block(1 << 20);
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the read before any data came: try again.
            if (errno == EINTR) continue;
            error = path + ": " + system_error_text(errno);
            ::close(fd);
            return false;
        }
        // A read may return less than a block, so only the bytes received are added.
        add(block.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

std::string hex_of(const digest& sum) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : sum) {
        // High half first, two digits for each byte: 0xa7 gives "a7", 0x05 gives "05".
        text += hex[byte >> 4];
        text += hex[byte & 15];
    }
    return text;
}

// Call once, after the last add: nothing here starts the context again.
digest sha256::finish() {
    digest out{};
    unsigned int size = 0;
    EVP_DigestFinal_ex(context_, out.data(), &size);
    return out;
}

}  // namespace velmora
