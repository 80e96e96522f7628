// Save as a function over the validated parameters and the file's name: what
// it answers, with nothing shown (the window shows it after its dialog).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/project_commands.h"
#include "project/project_file_writer.h"
#include "support/temp_dir.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// The three files are named but not created: saving works from the parameters and does not need
// them to exist.
project_parameters named_project(const temp_dir& dir) {
    project_parameters p;
    p.dem_file_name = dir.file("dem.asc");
    p.source_file_name = dir.file("src.asc");
    p.output_file_name = dir.file("out.asc");
    p.cone_angle = 33.5;
    return p;
}

TEST(SaveProjectFile, WritesTheProjectTextWholeAndSaysNothing) {
    temp_dir dir;
    const project_parameters p = named_project(dir);
    // The file exists already with other text, so the byte comparison below also shows that none
    // of the old text remains.
    const std::string path = dir.write("cliff.prc", "old project");
    const outcome said = save_project_file(p, path);
    EXPECT_TRUE(said.ok());
    EXPECT_TRUE(said.messages().empty());
    EXPECT_EQ(read_bytes(path), project_file_text(p));
}

TEST(SaveProjectFile, AFileThatCannotBeWrittenIsRefusedAsNotWrittenWithTheSystemsWords) {
    struct refusal {
        const char* name;
        std::string path;  // under the folder
        std::string reason;
    };
    // Three ways for the path to fail: its folder is absent, it is itself a folder, or its parent
    // is a plain file.
    const refusal rows[] = {
        {"no folder", "missing/cliff.prc", "No such file or directory"},
        {"a folder in the file's place", "folder.prc", "Is a directory"},
        {"a file in the folder's place", "kept.prc/cliff.prc", "Not a directory"},
    };
    for (const refusal& k : rows) {
        SCOPED_TRACE(k.name);
        temp_dir dir;
        // Both obstacles are set up for every row, so each row can also check that its failed save
        // left them as they were.
        fs::create_directory(dir.file("folder.prc"));
        dir.write("kept.prc", "old project");
        const outcome said = save_project_file(named_project(dir), dir.file(k.path));
        EXPECT_EQ(said.status(), command_status::not_written);
        EXPECT_EQ(said.reason(), k.reason);
        // The reason travels as the one message, without icon or title.
        ASSERT_EQ(said.messages().size(), 1u);
        EXPECT_EQ(said.messages()[0].icon, message_icon::none);
        EXPECT_EQ(said.messages()[0].title, "");
        EXPECT_EQ(read_bytes(dir.file("kept.prc")), "old project");
        EXPECT_TRUE(fs::is_directory(dir.file("folder.prc")));
    }
}

}  // namespace
}  // namespace velmora::testing
