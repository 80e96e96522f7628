// A project save that fails must leave the project file it would have
// replaced exactly as it was, and no temporary file beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "commands/project_commands.h"
#include "platform/scripted_platform.h"
#include "prompts/project_prompts.h"
#include "support/permission_guard.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const std::string old_project =
    "Comment:\told\r\nDTM_filename:\tdem.grd\r\nSource_point_file_name:\tsrc.grd\r\n"
    "Output_file:\tout.grd\r\nMethod:\t0\r\nAngle_option:\t0\r\nUse_all_values:\t0\r\n"
    "Cone_angle:\t30.0\r\n";

// Sorted because directory_iterator promises no order; two listings can then be compared directly.
// Folders are listed too, but not entered.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A project that passes every check of Save, its grids beside the projects' folder.
class ProjectSave : public ::testing::Test {
  protected:
    ProjectSave() {
        fs::create_directory(projects);
        window_fields& f = state.fields;
        f.comment_txt = "new";
        f.name_mnt_file = folder.write("dem.grd", "DSAA\r\n");
        f.Name_source_file = folder.write("source.grd", "DSAA\r\n");
        f.Name_output_file = folder.file("out.grd");
        f.Cone_slope = "33.5";
    }
    // Gives the owner full rights back before the members are destroyed, even when a test leaves
    // early: entries cannot be removed from a folder without write permission.
    ~ProjectSave() override { fs::permissions(projects, fs::perms::owner_all); }

    // The target travels in state, and what the save reports gathers in ui, so a test that saves
    // twice clears ui in between to see only the latest messages.
    command_status save_to(const std::string& path) {
        state.parameters.project_file_name = path;
        return command_save(state, ui);
    }

    // Must stay declared before projects, whose initialiser calls folder.path(): members are built
    // in the order of their declaration.
    temp_dir folder;
    fs::path projects = folder.path() / "projects";
    program_state state;
    scripted_platform ui;
};

// One way to make a save fail. The message is the whole text the user must see, and the only one
// shown for that save.
struct fault_case {
    const char* name;
    // Prepares the projects' folder, which holds cliff.prc; answers the path to save to.
    std::function<std::string(const fs::path& projects, const std::string& project)> prepare;
    std::string message;
};

TEST_F(ProjectSave, AFailedSaveLeavesTheOldFileAndNoTemporary) {
    const std::vector<fault_case> cases = {
        {"read-only project file",
         [](const fs::path&, const std::string& project) {
             // The folder stays writable, so a rename over the file would still be allowed by the
             // system: the save itself has to respect the file's own permission.
             fs::permissions(project, fs::perms::owner_read);
             return project;
         },
         "Permission denied"},
        {"read-only folder",
         [](const fs::path& projects, const std::string& project) {
             // The folder can still be listed and entered, but no file can be created or renamed
             // in it.
             fs::permissions(projects, fs::perms::owner_read | fs::perms::owner_exec);
             return project;
         },
         "Permission denied"},
        {"a folder in the project file's place",
         [](const fs::path& projects, const std::string&) {
             fs::create_directory(projects / "folder.prc");
             return (projects / "folder.prc").string();
         },
         "Is a directory"},
        {"a file in the folder's place",
         [](const fs::path&, const std::string& project) { return project + "/cliff.prc"; },
         "Not a directory"},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a folder holding cliff.prc alone. The rights come first because
        // remove_all needs them to empty the folder.
        fs::permissions(projects, fs::perms::owner_all);
        fs::remove_all(projects);
        fs::create_directory(projects);
        const std::string project = (projects / "cliff.prc").string();
        folder.write("projects/cliff.prc", old_project);
        const std::string path = c.prepare(projects, project);
        // Taken after prepare, so that folder.prc belongs to the expected names and any further
        // name is something the save left behind.
        const std::vector<std::string> before = names_in(projects);
        ui.clear();
        command_status status;
        {
            // Permission checks do not stop the superuser, so the read-only cases mean nothing
            // unless those rights are dropped. The scope covers the save alone; restoring and
            // comparing come after it.
            permission_guard guard;
            if (!guard.binding()) GTEST_SKIP() << "the superuser's file rights cannot be dropped";
            status = save_to(path);
        }
        fs::permissions(projects, fs::perms::owner_all);
        EXPECT_EQ(status, command_status::not_written);
        EXPECT_EQ(ui.message_texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(read_bytes(project), old_project);
        EXPECT_EQ(names_in(projects), before);
    }
}

// A device node in the projects' folder (root only), or else the system's own,
// which an ordinary user cannot replace.
std::string device(const fs::path& folder, const std::string& name, unsigned minor,
                   const std::string& fallback) {
    std::string path = (folder / name).string();
    // Any failure of mknod selects the fallback, so a caller can tell from the returned path which
    // device it got.
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) return path;
    return fallback;
}

// A full device can be opened but refuses the bytes with ENOSPC, so the failure comes while
// writing. Renaming a temporary over the node would turn it into a plain file, which the check of
// its type would catch.
TEST_F(ProjectSave, AFullDeviceFailsAndStaysADevice) {
    const std::string full = device(projects, "full.prc", 7, "/dev/full");
    EXPECT_EQ(save_to(full), command_status::not_written);
    EXPECT_EQ(ui.message_texts(), std::vector<std::string>{"No space left on device"});
    EXPECT_TRUE(fs::is_character_file(full));

    ui.clear();
    const std::string null = device(projects, "null.prc", 3, "/dev/null");
    // The null device accepts every write, so the same kind of target now succeeds, and it must
    // still be a device afterwards.
    EXPECT_EQ(save_to(null), command_status::done);
    EXPECT_TRUE(ui.message_texts().empty());
    EXPECT_TRUE(fs::is_character_file(null));
    // With the system's own device nothing was created in projects for the first save, so the
    // listing is compared only when the node was made there.
    if (full != "/dev/full") {
        EXPECT_EQ(names_in(projects), (std::vector<std::string>{"full.prc", "null.prc"}));
    }
}

TEST_F(ProjectSave, FilesBesideTheProjectAreNeverWritten) {
    // Files under names a save might pick for its temporary: plain files the
    // user keeps, or links to a file elsewhere. None may change.
    const std::string elsewhere = folder.write("elsewhere.txt", "not to be touched");
    for (bool links : {false, true}) {
        SCOPED_TRACE(links ? "links" : "files");
        fs::remove_all(projects);
        fs::create_directory(projects);
        const std::string project = folder.write("projects/cliff.prc", old_project);
        std::vector<std::string> kept;
        for (const char* suffix : {".~save", ".tmp", "~", ".bak", ".new", ".save"}) {
            kept.push_back(project + suffix);
            // Writing through a link would change elsewhere.txt, and reading the link back below
            // would show it.
            if (links)
                fs::create_symlink(elsewhere, kept.back());
            else
                folder.write("projects/cliff.prc" + std::string(suffix), "user data");
        }
        const std::vector<std::string> before = names_in(projects);

        EXPECT_EQ(save_to(project), command_status::done);
        EXPECT_TRUE(ui.message_texts().empty());
        // Proves that the save really wrote; otherwise untouched neighbours would say nothing.
        EXPECT_NE(read_bytes(project), old_project);
        EXPECT_EQ(names_in(projects), before);
        for (const std::string& path : kept) {
            SCOPED_TRACE(path);
            // is_symlink looks at the entry itself while read_bytes follows it, so a link replaced
            // by a plain file with equal bytes is caught too.
            EXPECT_EQ(fs::is_symlink(path), links);
            EXPECT_EQ(read_bytes(path), links ? "not to be touched" : "user data");
        }
    }
}

}  // namespace
}  // namespace velmora
