// The one way every output file is written: a temporary beside the target,
// renamed over it when complete. Whatever happens, the target holds either
// its old bytes or all the new ones, and no temporary stays behind.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/folder_listing.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::files_in;

bool replace(const std::string& target, const std::string& bytes, std::string& error) {
    file_replacement file;
    if (!file.open(target, error)) return false;
    std::fputs(bytes.c_str(), file.stream());
    if (int failure = file.commit()) {
        error = system_error_text(failure);
        return false;
    }
    return true;
}

TEST(FileReplacement, ReplacesTheTargetAndKeepsItsPermissions) {
    temp_dir dir;
    const std::string target = dir.write("out.asc", "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    ASSERT_TRUE(replace(target, "new", error)) << error;
    EXPECT_EQ(read_bytes(target), "new");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"out.asc"});
}

TEST(FileReplacement, TheTemporaryIsHiddenBesideTheTargetAndNamesItsWriter) {
    temp_dir dir;
    const std::string target = dir.write("out.asc", "old");
    file_replacement file;
    std::string error;
    ASSERT_TRUE(file.open(target, error)) << error;
    const std::string name = fs::path(file.temporary_path()).filename().string();
    const std::string writer = ".out.asc." + std::to_string(getpid()) + "-";
    EXPECT_EQ(name.substr(0, writer.size()), writer);
    EXPECT_EQ(name.size(), writer.size() + 12 + 4);
    EXPECT_EQ(fs::path(file.temporary_path()).parent_path(), dir.path());
    file.discard();
    EXPECT_EQ(read_bytes(target), "old");
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"out.asc"});
}

// Names up to the file system's limit are legal outputs; the temporary's
// name is shortened to stay within the limit too.
TEST(FileReplacement, NamesUpToTheLimitAreWritten) {
    temp_dir dir;
    for (std::size_t length : {200u, 237u, 238u, 250u, 255u}) {
        SCOPED_TRACE(length);
        std::string name(length - 4, 'n');
        name += ".asc";
        const std::string target = dir.file(name);
        std::string error;
        ASSERT_TRUE(replace(target, "grid", error)) << error;
        EXPECT_EQ(read_bytes(target), "grid");
        // Written twice, so the second write also replaces an existing file.
        ASSERT_TRUE(replace(target, "grid 2", error)) << error;
        EXPECT_EQ(read_bytes(target), "grid 2");
        // And a name cut inside a two-byte character keeps whole characters.
        std::string accented;
        while (accented.size() + 2 <= length - 4) accented += "\xc3\xa9";
        if (accented.size() < length - 4) accented += "x";
        accented += ".asc";
        ASSERT_TRUE(replace(dir.file(accented), "grid", error)) << error;
        fs::remove(target);
        fs::remove(dir.file(accented));
        EXPECT_TRUE(files_in(dir).empty());
    }
}

// What a write killed outright leaves (a pid no process has now) is removed
// by the next write to the same target; a running writer's temporary, other
// targets' temporaries and the user's files are not.
TEST(FileReplacement, AWriteRemovesTheTemporariesOfDeadWriters) {
    temp_dir dir;
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    waitpid(dead, nullptr, 0);
    const std::string d = std::to_string(dead);
    dir.write("out.asc", "old");
    const std::vector<std::string> kept = {
        ".out.asc.1-0123456789ab.tmp",            // pid 1 always runs
        ".out.asc." + d + "-0123456789a.tmp",     // not our pattern: 11 digits
        ".out.asc." + d + "-0123456789ab.tmp~",   // nor this
        ".other.asc." + d + "-0123456789ab.tmp",  // another target
        "out.asc." + d + "-0123456789ab.tmp",     // not hidden
    };
    for (const std::string& name : kept) dir.write(name, "keep");
    dir.write(".out.asc." + d + "-0123456789ab.tmp", "stale");
    dir.write(".out.asc." + d + "-ffffffffffff.tmp", "stale");
    std::string error;
    ASSERT_TRUE(replace(dir.file("out.asc"), "new", error)) << error;
    std::vector<std::string> expected = kept;
    expected.push_back("out.asc");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files_in(dir), expected);
}

// A pipe is written in place when a program reads it, and refused at once
// when none does (waiting for a reader would hang the batch tool).
TEST(FileReplacement, APipeWithoutReaderIsRefusedAtOnce) {
    temp_dir dir;
    const std::string fifo = dir.file("out.asc");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    file_replacement file;
    std::string error;
    EXPECT_FALSE(file.open(fifo, error));
    EXPECT_EQ(error, fifo + ": no program reads from this pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"out.asc"});
}

TEST(FileReplacement, RefusalsLeaveNothing) {
    temp_dir dir;
    fs::create_directory(dir.file("folder.asc"));
    struct row {
        std::string target;
        std::string error;
    };
    for (const row& c : {row{dir.file("missing/out.asc"), "No such file or directory"},
                         row{dir.file("folder.asc"), "Is a directory"}}) {
        SCOPED_TRACE(c.target);
        std::string error;
        EXPECT_FALSE(replace(c.target, "x", error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(files_in(dir), std::vector<std::string>{"folder.asc"});
    }
}

// What each sync saw: the file or folder it flushed and what the target held
// at that moment.
struct sync_seen {
    ino_t inode = 0;
    bool folder = false;
    std::string target_bytes;
};
std::vector<sync_seen> syncs_seen;
std::string watched_target;
int failing_errno = 0;

int recording_sync(int fd) noexcept {
    struct stat st {};
    fstat(fd, &st);
    syncs_seen.push_back({st.st_ino, S_ISDIR(st.st_mode), read_bytes(watched_target)});
    if (failing_errno != 0 && !S_ISDIR(st.st_mode)) {
        errno = failing_errno;
        return -1;
    }
    return fsync(fd);
}

class RecordedSync : public ::testing::Test {
  protected:
    void SetUp() override {
        syncs_seen.clear();
        failing_errno = 0;
        previous_ = replace_sync_call(&recording_sync);
    }
    void TearDown() override { replace_sync_call(previous_); }

  private:
    sync_call previous_ = nullptr;
};

ino_t inode_of(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

// The new bytes reach the disk before the rename makes them the target's,
// and the folder after it, so that a power loss leaves the old file or the
// whole new one.
TEST_F(RecordedSync, TheTemporaryIsSyncedBeforeTheRenameAndTheFolderAfter) {
    temp_dir dir;
    watched_target = dir.write("out.asc", "old");
    file_replacement file;
    std::string error;
    ASSERT_TRUE(file.open(watched_target, error)) << error;
    const ino_t temporary = inode_of(file.temporary_path());
    std::fputs("new", file.stream());
    ASSERT_EQ(file.commit(), 0);
    ASSERT_EQ(syncs_seen.size(), 2u);
    EXPECT_FALSE(syncs_seen[0].folder);
    EXPECT_EQ(syncs_seen[0].inode, temporary);
    EXPECT_EQ(syncs_seen[0].target_bytes, "old");
    EXPECT_TRUE(syncs_seen[1].folder);
    EXPECT_EQ(syncs_seen[1].inode, inode_of(dir.path().string()));
    EXPECT_EQ(syncs_seen[1].target_bytes, "new");
    EXPECT_EQ(read_bytes(watched_target), "new");
}

// A file its reader checks whole is renamed without waiting for the disk;
// the next file opened through the same replacement is synced again.
TEST_F(RecordedSync, AFileLeftUnsyncedIsRenamedWithoutASync) {
    temp_dir dir;
    watched_target = dir.write("tile.bin", "old");
    file_replacement file;
    std::string error;
    ASSERT_TRUE(file.open(watched_target, error)) << error;
    file.leave_unsynced();
    std::fputs("new", file.stream());
    ASSERT_EQ(file.commit(), 0);
    EXPECT_TRUE(syncs_seen.empty());
    EXPECT_EQ(read_bytes(watched_target), "new");
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"tile.bin"});

    ASSERT_TRUE(file.open(watched_target, error)) << error;
    std::fputs("newer", file.stream());
    ASSERT_EQ(file.commit(), 0);
    EXPECT_EQ(syncs_seen.size(), 2u);
    EXPECT_EQ(read_bytes(watched_target), "newer");
}

// A sync that fails is a failed write (the old file stays, the temporary
// goes); one the file system does not offer is no failure.
TEST_F(RecordedSync, AFailedSyncKeepsTheOldFile) {
    struct row {
        int sync_errno;
        int commit_answer;
        std::string target_bytes;
    };
    for (const row& c : {row{EIO, EIO, "old"}, row{ENOSPC, ENOSPC, "old"}, row{EINVAL, 0, "new"},
                         row{ENOTSUP, 0, "new"}}) {
        SCOPED_TRACE(c.sync_errno);
        temp_dir dir;
        watched_target = dir.write("out.asc", "old");
        failing_errno = c.sync_errno;
        syncs_seen.clear();
        file_replacement file;
        std::string error;
        ASSERT_TRUE(file.open(watched_target, error)) << error;
        std::fputs("new", file.stream());
        EXPECT_EQ(file.commit(), c.commit_answer);
        EXPECT_FALSE(syncs_seen.empty());
        EXPECT_EQ(read_bytes(watched_target), c.target_bytes);
        EXPECT_EQ(files_in(dir), std::vector<std::string>{"out.asc"});
    }
}

// SIGTERM, SIGINT and SIGHUP while a temporary is open remove it, and the
// process still ends by the signal.
TEST(FileReplacement, ASignalRemovesTheOpenTemporary) {
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        // A signal this program was started to ignore (nohup) stays ignored.
        struct sigaction inherited {};
        sigaction(signal_number, nullptr, &inherited);
        if (!(inherited.sa_flags & SA_SIGINFO) && inherited.sa_handler == SIG_IGN) continue;
        temp_dir dir;
        dir.write("out.asc", "old");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        if (child == 0) {
            file_replacement file;
            std::string error;
            if (!file.open(dir.file("out.asc"), error)) _exit(3);
            std::fputs("partial", file.stream());
            std::fflush(file.stream());
            if (write(ready[1], "r", 1) != 1) _exit(4);
            for (;;) pause();
        }
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        EXPECT_EQ(files_in(dir).size(), 2u);
        kill(child, signal_number);
        int status = 0;
        waitpid(child, &status, 0);
        close(ready[0]);
        close(ready[1]);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal_number);
        EXPECT_EQ(files_in(dir), std::vector<std::string>{"out.asc"});
        EXPECT_EQ(read_bytes(dir.file("out.asc")), "old");
    }
}

}  // namespace
}  // namespace velmora
