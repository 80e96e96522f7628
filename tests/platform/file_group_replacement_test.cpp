// Files that belong together are replaced together: either every member
// holds its new bytes, or every one its old bytes, and no temporary stays.
#include "platform/file_group_replacement.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <barrier>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/folder_listing.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::files_in;

// Writes main and the side files with their bytes as one group.
int replace_group(const std::string& main_path, const std::string& main_bytes,
                  const std::vector<std::pair<std::string, std::string>>& sides,
                  const std::vector<std::string>& stale, std::string& error, std::string& failed) {
    file_replacement main;
    if (!main.open(main_path, error)) return -1;
    std::fwrite(main_bytes.data(), 1, main_bytes.size(), main.stream());
    file_group_replacement group;
    for (const auto& [path, bytes] : sides) {
        if (!group.add(path, bytes, error)) {
            failed = group.failed_path();
            return -1;
        }
    }
    for (const std::string& path : stale) group.remove_stale(path);
    const int failure = group.commit(main);
    failed = group.failed_path();
    return failure;
}

TEST(FileGroupReplacement, ReplacesEveryMemberAndRemovesTheStaleOnes) {
    temp_dir dir;
    dir.write("g.asc", "old grid");
    dir.write("g.prj", "old system");
    dir.write("g.asc.aux.xml", "old records");
    std::string error, failed;
    ASSERT_EQ(
        replace_group(dir.file("g.asc"), "new grid", {{dir.file("g.asc.aux.xml"), "new records"}},
                      {dir.file("g.prj"), dir.file("g.PRJ")}, error, failed),
        0)
        << error;
    EXPECT_EQ(read_bytes(dir.file("g.asc")), "new grid");
    EXPECT_EQ(read_bytes(dir.file("g.asc.aux.xml")), "new records");
    // The stale .prj is gone; the one that was not there is no failure.
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"g.asc", "g.asc.aux.xml"}));
}

TEST(FileGroupReplacement, ASideFileThatCannotBeMadeLeavesEveryMemberAsItWas) {
    temp_dir dir;
    dir.write("g.asc", "old grid");
    dir.write("g.asc.aux.xml", "old records");
    fs::create_directory(dir.file("g.prj"));  // no file can take its place
    std::string error, failed;
    EXPECT_EQ(replace_group(
                  dir.file("g.asc"), "new grid",
                  {{dir.file("g.asc.aux.xml"), "new records"}, {dir.file("g.prj"), "new system"}},
                  {}, error, failed),
              -1);
    EXPECT_EQ(failed, dir.file("g.prj"));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_EQ(read_bytes(dir.file("g.asc")), "old grid");
    EXPECT_EQ(read_bytes(dir.file("g.asc.aux.xml")), "old records");
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"g.asc", "g.asc.aux.xml", "g.prj"}));
}

// A member whose bytes do not fit (the file size limit stands for a full
// disk) fails when the group is synced: before anything is renamed.
TEST(FileGroupReplacement, AMemberThatFailsOnTheDiskLeavesEveryMemberAsItWas) {
    const std::string big(8000, 'x');
    for (int failing = 0; failing < 3; ++failing) {
        SCOPED_TRACE(failing);
        temp_dir dir;
        const std::vector<std::string> names{"g.asc", "g.prj", "g.asc.aux.xml"};
        for (const std::string& name : names) dir.write(name, "old " + name);
        auto bytes_of = [&](int member) { return member == failing ? big : "new"; };
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::string error, failed;
            const int failure = replace_group(
                dir.file("g.asc"), bytes_of(0),
                {{dir.file("g.prj"), bytes_of(1)}, {dir.file("g.asc.aux.xml"), bytes_of(2)}}, {},
                error, failed);
            _exit(failure == EFBIG && failed == dir.file(names[failing]) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        for (const std::string& name : names) EXPECT_EQ(read_bytes(dir.file(name)), "old " + name);
        EXPECT_EQ(files_in(dir), (std::vector<std::string>{"g.asc", "g.asc.aux.xml", "g.prj"}));
    }
}

// The main file is renamed last: when a side file cannot take its place
// (a folder came there after it was written), the main file keeps its old
// bytes and no temporary stays.
TEST(FileGroupReplacement, TheMainFileIsRenamedLast) {
    temp_dir dir;
    dir.write("map.png", "old picture");
    dir.write("map.pgw", "old world");
    file_replacement main;
    std::string error;
    ASSERT_TRUE(main.open(dir.file("map.png"), error)) << error;
    std::fputs("new picture", main.stream());
    file_group_replacement group;
    ASSERT_TRUE(group.add(dir.file("map.pgw"), "new world", error)) << error;
    fs::remove(dir.file("map.pgw"));
    fs::create_directory(dir.file("map.pgw"));
    dir.write("map.pgw/inside", "");
    EXPECT_NE(group.commit(main), 0);
    EXPECT_EQ(group.failed_path(), dir.file("map.pgw"));
    EXPECT_EQ(read_bytes(dir.file("map.png")), "old picture");
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"map.pgw", "map.png"}));
}

// Two writers of the same group at once: whichever wins, the picture and its
// world file come from the same one.
TEST(FileGroupReplacement, ConcurrentWritersNeverMixTheirMembers) {
    temp_dir dir;
    const std::string png = dir.file("map.png");
    const std::string pgw = dir.file("map.pgw");
    for (int round = 0; round < 200; ++round) {
        std::barrier start(2);
        auto writer = [&](const std::string& who) {
            start.arrive_and_wait();
            std::string error, failed;
            EXPECT_EQ(replace_group(png, who, {{pgw, who}}, {}, error, failed), 0) << error;
        };
        std::thread a(writer, "first");
        std::thread b(writer, "second");
        a.join();
        b.join();
        ASSERT_EQ(read_bytes(png), read_bytes(pgw)) << "round " << round;
    }
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"map.pgw", "map.png"}));
}

}  // namespace
}  // namespace velmora
