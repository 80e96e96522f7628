// A grid write that fails must leave the file it would have replaced exactly
// as it was, and no temporary file beside it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>

#include "grid_file_fixture.h"
#include "grids/grid_format.h"
#include "support/permission_guard.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::files_in;
using testing::write_to;

const std::string old_grid = "DSAA\r\n 2  2 \r\n 0  1 \r\n 0  1 \r\n 0  1 \r\n0\t1\t\r\n1\t0\t\r\n";

grid_header header_of(int ncols, int nrows) {
    grid_header h;
    h.tag = "DSAA";
    h.ncols = ncols;
    h.nrows = nrows;
    h.xmax = ncols - 1;
    h.ymax = nrows - 1;
    h.dx = h.dy = 1;
    h.zmin = -1;
    h.zmax = 9;
    h.nodata = -9999;
    return h;
}

// Large enough that its text needs several flushes of the output buffer.
coded_grid big_grid(bool codes) {
    coded_grid g;
    g.ready = codes;
    if (codes)
        g.codes.resize(500, 500, 7);
    else
        g.values.resize(500, 500, 1234.5f);
    return g;
}

// Restores the file size limit when the test ends, however it ends.
class file_size_limit {
  public:
    explicit file_size_limit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit tight = saved_;
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~file_size_limit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_DFL);
    }

  private:
    rlimit saved_{};
};

struct fault_case {
    const char* name;
    // Prepares the folder (target already written); answers the path to write to.
    std::function<std::string(const temp_dir&, const std::string& target)> prepare;
    rlim_t size_limit;  // 0: none
    bool needs_permissions;
    std::string message;
};

TEST(FailedGridWrite, LeavesTheOldFileAndNoTemporary) {
    const std::vector<fault_case> cases = {
        {"read-only target",
         [](const temp_dir&, const std::string& target) {
             fs::permissions(target, fs::perms::owner_read);
             return target;
         },
         0, true, "Permission denied"},
        {"read-only folder",
         [](const temp_dir& dir, const std::string& target) {
             fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
             return target;
         },
         0, true, "Permission denied"},
        {"the system refuses to let the file grow",
         [](const temp_dir&, const std::string& target) { return target; }, 64 * 1024, false,
         "File too large"},
        {"the system refuses at the first byte",
         [](const temp_dir&, const std::string& target) { return target; }, 1, false,
         "File too large"},
    };
    for (const fault_case& c : cases) {
        for (int format : {surfer_format, esri_format}) {
            for (bool codes : {true, false}) {
                SCOPED_TRACE(::testing::Message() << c.name << ", format " << format
                                                  << (codes ? ", codes" : ", values"));
                temp_dir dir;
                const std::string target =
                    dir.write(format == esri_format ? "dem.asc" : "dem.grd", old_grid);
                const std::string path = c.prepare(dir, target);
                scripted_platform ui;
                int result = 0;
                {
                    permission_guard guard;
                    if (c.needs_permissions && !guard.binding())
                        GTEST_SKIP() << "the superuser's file rights cannot be dropped";
                    std::optional<file_size_limit> limit;
                    if (c.size_limit) limit.emplace(c.size_limit);
                    result = write_to(ui, path, header_of(500, 500), big_grid(codes), format);
                }
                fs::permissions(dir.path(), fs::perms::owner_all);
                EXPECT_EQ(result, 1);
                EXPECT_EQ(ui.message_texts(), std::vector<std::string>{c.message});
                EXPECT_EQ(read_bytes(target), old_grid);
                EXPECT_EQ(files_in(dir), std::vector<std::string>{fs::path(target).filename()});
            }
        }
    }
}

// A device node in the test's folder (root only), or else the system's own,
// which an ordinary user cannot replace.
std::string device(const temp_dir& dir, const std::string& name, unsigned minor,
                   const std::string& fallback) {
    std::string path = dir.file(name);
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) return path;
    return fallback;
}

TEST(FailedGridWrite, AFullDeviceFailsAndStaysADevice) {
    temp_dir dir;
    // Every write to it fails with "no space left", as on a full disk.
    const std::string full = device(dir, "full.grd", 7, "/dev/full");
    for (int format : {surfer_format, esri_format}) {
        for (int size : {2, 500}) {  // within stdio's buffer, or beyond it
            SCOPED_TRACE(::testing::Message() << "format " << format << ", size " << size);
            coded_grid g;
            g.ready = true;
            g.codes.resize(size, size, 3);
            scripted_platform ui;
            EXPECT_EQ(write_to(ui, full, header_of(size, size), g, format), 1);
            EXPECT_EQ(ui.message_texts(), std::vector<std::string>{"No space left on device"});
            EXPECT_TRUE(fs::is_character_file(full));
            EXPECT_FALSE(ui.bar_visible());
        }
    }
    // A device that takes everything is written to, and stays a device.
    const std::string null = device(dir, "null.asc", 3, "/dev/null");
    scripted_platform ui;
    EXPECT_EQ(write_to(ui, null, header_of(500, 500), big_grid(false), esri_format), 0);
    EXPECT_TRUE(ui.message_texts().empty());
    EXPECT_TRUE(fs::is_character_file(null));
    if (full != "/dev/full") {
        EXPECT_EQ(files_in(dir), (std::vector<std::string>{"full.grd", "null.asc"}));
    }
}

}  // namespace
}  // namespace velmora
