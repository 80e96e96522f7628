/*
 * Checks file digests against known answers and against the sha256sum program, then checks the
 * errors for paths that cannot be read. One helper fails the running test when no digest can be
 * made; the other runs the command and gives an empty string when its pipe cannot be opened.
 */
#include "platform/file_checksum.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "support/temp_dir.h"

namespace velmora {
namespace {

std::string digest_of(const std::string& path) {
    std::string digest, error;
    EXPECT_TRUE(sha256_of_file(path, digest, error)) << error;
    return digest;
}

// What coreutils' sha256sum says of the file.
std::string sha256sum_of(const std::string& path) {
    std::string command = "sha256sum '" + path + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    // A SHA-256 digest prints as 64 hex digits. Reading stops there, before the file name that
    // sha256sum prints after them.
    char digest[65] = {};
    const std::size_t n = std::fread(digest, 1, 64, pipe);
    pclose(pipe);
    return std::string(digest, n);
}

TEST(FileChecksum, GivesTheSha256OfTheBytes) {
    temp_dir dir;
    // The standard's own examples.
    EXPECT_EQ(digest_of(dir.write("empty", "")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(digest_of(dir.write("abc", "abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A file of several read chunks, the last one partial.
    std::mt19937 random(3);
    // 3 * 1048576 + 7 = 3145735 bytes, an odd number, so no even chunk size divides it. The fixed
    // seed gives the same bytes on each run.
    std::string bytes((std::size_t{3} << 20) + 7, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    const std::string large = dir.write("large.tif", bytes);
    EXPECT_EQ(digest_of(large), sha256sum_of(large));
}

TEST(FileChecksum, AFileThatCannotBeReadIsNamed) {
    temp_dir dir;
    std::filesystem::create_directory(dir.file("folder.asc"));
    // A pipe nothing writes to is refused at once, not waited on.
    ASSERT_EQ(mkfifo(dir.file("pipe.asc").c_str(), 0600), 0);
    for (const std::string& path :
         {dir.file("missing.asc"), dir.file("folder.asc"), dir.file("pipe.asc")}) {
        std::string digest, error;
        EXPECT_FALSE(sha256_of_file(path, digest, error));
        // rfind from position 0 can match only at the start, so this is a prefix test; the next
        // check wants a reason after the colon and space.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_GT(error.size(), path.size() + 2);
    }
}

}  // namespace
}  // namespace velmora
