/*
 * Hashes one file into hexadecimal text; digest_text keeps its old value when add_file fails.
 */
#include "platform/file_checksum.h"

#include "platform/sha256.h"

namespace velmora {

bool sha256_of_file(const std::string& path, std::string& digest_text, std::string& error) {
    sha256 hash;
    if (!hash.add_file(path, error)) return false;
    digest_text = hex_of(hash.finish());
    return true;
}

}  // namespace velmora
