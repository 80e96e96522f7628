/*
 * Keeps one OpenSSL digest context per object, ready from construction, fed piece by piece and
 * freed with the object.
 */
#include "mpi/content_digest.h"

#include <openssl/evp.h>

#include <new>

namespace velmora::mpi {

sha256::sha256() : context_(EVP_MD_CTX_new()) {
    if (!context_ || EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) != 1) {
        // The destructor does not run when the constructor throws, so the context is freed here;
        // freeing null does nothing.
        EVP_MD_CTX_free(context_);
        throw std::bad_alloc();
    }
}

sha256::~sha256() { EVP_MD_CTX_free(context_); }

void sha256::add(const void* data, std::size_t size) {
    if (size > 0) EVP_DigestUpdate(context_, data, size);
}

digest sha256::finish() {
    digest out{};
    unsigned int size = 0;
    EVP_DigestFinal_ex(context_, out.data(), &size);
    return out;
}

}  // namespace velmora::mpi
