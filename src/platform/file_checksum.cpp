#include "platform/file_checksum.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/file_replacement.h"

namespace velmora {
namespace {

constexpr std::size_t chunk_size = std::size_t{1} << 20;

struct digest_context_free {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

struct descriptor {
    int fd;
    ~descriptor() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

bool sha256_of_file(const std::string& path, std::string& digest, std::string& error) {
    auto refuse = [&](int failure) {
        error = path + ": " + system_error_text(failure ? failure : EIO);
        return false;
    };
    // O_NONBLOCK: a pipe or device with nothing behind it never stalls the open.
    descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (file.fd < 0) return refuse(errno);
    struct stat about {};
    if (fstat(file.fd, &about) != 0) return refuse(errno);
    if (S_ISDIR(about.st_mode)) return refuse(EISDIR);
    if (!S_ISREG(about.st_mode)) return refuse(EINVAL);

    std::unique_ptr<EVP_MD_CTX, digest_context_free> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return refuse(ENOMEM);
    std::vector<unsigned char> chunk(chunk_size);
    for (;;) {
        const ssize_t n = ::read(file.fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(errno);
        if (n == 0) break;
        EVP_DigestUpdate(context.get(), chunk.data(), static_cast<std::size_t>(n));
    }
    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), sum, &length) != 1) return refuse(EIO);
    static constexpr char hex[] = "0123456789abcdef";
    digest.clear();
    for (unsigned int i = 0; i < length; ++i) {
        digest += hex[sum[i] >> 4];
        digest += hex[sum[i] & 15];
    }
    return true;
}

}  // namespace velmora
