/*
 * Runs the open, save and save-as commands on real files in a temporary folder, while a scripted
 * platform answers the file dialogs and records the dialogs and message boxes. Saving goes from
 * the window's fields through validation to the parameters and the file; opening goes from the
 * file to the parameters and then to the fields. A dialog's answer must be queued before the
 * command that asks for it. Clearing the platform between commands leaves only the next command's
 * events to check.
 */
#include "commands/project_commands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "platform/file_dialogs.h"
#include "platform/scripted_platform.h"
#include "project/project_file_writer.h"
#include "prompts/project_prompts.h"
#include "support/folder_listing.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Gives each test a project that passes validation, in a folder of its own.
class ProjectCommands : public ::testing::Test {
  protected:
    ProjectCommands() {
        // Saving refuses a project whose input files do not exist, so both are created here. The
        // output file and the project file are only named: a save must not need them beforehand.
        dem = folder.write("dem.grd", "DSAA\r\n");
        source = folder.write("source.grd", "DSAA\r\n");
        project = folder.file("cliff.prc");
        window_fields& f = state.fields;
        f.comment_txt = "north face";
        f.name_mnt_file = dem;
        f.Name_source_file = source;
        f.Name_output_file = folder.file("out.grd");
        // All the numeric fields are filled, including those the starting type and option do not
        // use, so that a test can switch either one without further setup.
        f.Cone_slope = "33.5";
        f.Factor_ernergies = "2500";
        f.speed_factor = "1.25";
        f.angle = "180";
        f.Tolerance = "22.5";
    }

    std::vector<std::string> files_in_folder() const { return testing::files_in(folder); }

    temp_dir folder;
    std::string dem, source, project;
    // The project name starts empty, so the first plain save has to ask for one.
    program_state state;
    scripted_platform ui;
};

// Goes through all 12 pairs of type and option, each saved, opened into a fresh state and saved
// again.
TEST_F(ProjectCommands, EveryOutputTypeAndAngleOptionSurvivesSaveAndOpen) {
    for (int method = 0; method <= 3; ++method) {
        for (int angle_option = 0; angle_option <= 2; ++angle_option) {
            state.fields.option_results = method;
            state.fields.opt_angle = angle_option;
            state.fields.mean_max = 1;
            // Set in the fields and in the parameters, as a click on the check box would do,
            // because no click function runs here.
            state.fields.all_value = method % 2;
            state.parameters.use_all_values = method % 2;
            // With the name known, this save opens no dialog and takes no answer from the script.
            state.parameters.project_file_name = project;
            ASSERT_EQ(command_save(state, ui), command_status::done) << method << angle_option;
            std::string saved = read_bytes(project);

            // A new state, so that a value missing from the file cannot be supplied by the state
            // that was saved.
            program_state opened;
            ui.answer_file(project);
            ASSERT_EQ(command_open(opened, ui), command_status::done) << method << angle_option;
            EXPECT_EQ(opened.parameters.project_file_name, project);
            // Compared as the entries a project file holds, and not member by member.
            EXPECT_EQ(project_entries(opened.parameters), project_entries(state.parameters));
            EXPECT_EQ(opened.fields.option_results, method);
            EXPECT_EQ(opened.fields.opt_angle, angle_option);
            EXPECT_EQ(opened.fields.all_value, method % 2);
            EXPECT_EQ(opened.fields.Cone_slope, "33.5");

            // What was opened validates and saves to the same bytes.
            std::string copy = folder.file("copy.prc");
            ui.answer_file(copy);
            ASSERT_EQ(command_save_as(opened, ui), command_status::done);
            EXPECT_EQ(read_bytes(copy), saved) << method << angle_option;
        }
    }
    // Checked once after all the rounds: no box appeared, and each queued answer was taken by a
    // dialog.
    EXPECT_TRUE(ui.message_texts().empty());
    EXPECT_TRUE(ui.script_used_up());
}

TEST_F(ProjectCommands, SaveAsksForANameOnceAndWritesCrLfLines) {
    ui.answer_file(project);
    EXPECT_EQ(command_save(state, ui), command_status::done);
    // The dialog is the only event, so no message box was shown either.
    ASSERT_EQ(ui.events().size(), 1u);
    const file_request& asked = ui.events()[0].request;
    EXPECT_EQ(asked.mode, save_mode);
    EXPECT_EQ(asked.title, "Save project file");
    EXPECT_EQ(asked.filter, "File société (*.prc)|*.PRC|All files (*.*)|*.*");
    EXPECT_EQ(asked.default_extension, "prc");
    EXPECT_EQ(asked.proposed_name, "");
    EXPECT_EQ(state.parameters.project_file_name, project);
    // Only the keys that type 0 and option 0 use are written. The mass, speed, angle and tolerance
    // are left out although their fields are filled.
    EXPECT_EQ(read_bytes(project), "Comment:\tnorth face\r\nDTM_filename:\t" + dem +
                                       "\r\nSource_point_file_name:\t" + source +
                                       "\r\nOutput_file:\t" + folder.file("out.grd") +
                                       "\r\nMethod:\t0\r\nAngle_option:\t0\r\n"
                                       "Use_all_values:\t0\r\nCone_angle:\t33.5\r\n");

    ui.clear();
    state.fields.Cone_slope = "40";
    EXPECT_EQ(command_save(state, ui), command_status::done);
    EXPECT_TRUE(ui.events().empty());  // the name is known: no dialog
    // The text 40 was typed, but the file gets the number written with a decimal.
    EXPECT_NE(read_bytes(project).find("Cone_angle:\t40.0\r\n"), std::string::npos);
    // The list is exact, so a temporary file left behind by a save would show up here.
    EXPECT_EQ(files_in_folder(), (std::vector<std::string>{"cliff.prc", "dem.grd", "source.grd"}));
}

TEST_F(ProjectCommands, SaveOfARefusedProjectOrACancelledDialogWritesNothing) {
    // 90 itself is outside the range for saving, although reading a project accepts it.
    state.fields.Cone_slope = "90";
    EXPECT_EQ(command_save(state, ui), command_status::stopped);
    EXPECT_EQ(ui.message_texts(),
              std::vector<std::string>{"\rCone slope negative aut of range (>0-<90)!"});
    EXPECT_EQ(ui.events().size(), 1u);  // no dialog after a refusal

    state.fields.Cone_slope = "30";
    state.parameters.project_file_name = project;
    ui.clear();
    // Save As asks even though the name is known.
    ui.cancel_file();
    EXPECT_EQ(command_save_as(state, ui), command_status::stopped);
    // Cancelling empties the known name, so the next plain save asks again.
    EXPECT_EQ(state.parameters.project_file_name, "");
    EXPECT_FALSE(std::filesystem::exists(project));
}

TEST_F(ProjectCommands, AFailedSaveKeepsTheOldFileAndShowsTheSystemText) {
    // There must be an earlier file here, to show that a failed save does not harm it.
    folder.write("cliff.prc", "old content\r\n");
    state.parameters.project_file_name = project;

    // Files may not grow beyond 4 bytes: the new project cannot be written.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored because its default action would end the process; ignored, the write
    // fails with EFBIG instead. Only the soft limit is lowered, so the process may raise it again
    // without special rights.
    rlimit saved_limit{};
    getrlimit(RLIMIT_FSIZE, &saved_limit);
    rlimit tiny = saved_limit;
    tiny.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &tiny);
    command_status status = command_save(state, ui);
    // Restored before the checks, because the limit binds the whole process and not just this
    // command.
    setrlimit(RLIMIT_FSIZE, &saved_limit);

    EXPECT_EQ(status, command_status::not_written);
    // The old bytes are intact and the folder holds no leftover, so the failed attempt is
    // invisible afterwards.
    EXPECT_EQ(read_bytes(project), "old content\r\n");
    EXPECT_EQ(files_in_folder(), (std::vector<std::string>{"cliff.prc", "dem.grd", "source.grd"}));
    auto boxes = ui.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::generic_category().message(EFBIG));
    EXPECT_EQ(boxes[0].title, "VELMORA");
    EXPECT_EQ(boxes[0].icon, message_icon::none);

    ui.clear();
    // A second way to fail: the folder is missing, so the system reports ENOENT.
    state.parameters.project_file_name = folder.file("no such folder/cliff.prc");
    EXPECT_EQ(command_save(state, ui), command_status::not_written);
    EXPECT_EQ(ui.message_texts(),
              std::vector<std::string>{std::generic_category().message(ENOENT)});
}

TEST_F(ProjectCommands, OpenReportsAFaultyFileAndLeavesTheWindowClosed) {
    // The third line is the faulty one. The two lines before it show what is kept, and the line
    // after it shows that reading stops.
    std::string bad = folder.write("bad.prc",
                                   "Comment:\tkept\r\nMethod:\t2\r\nCone_angle:\t95\r\n"
                                   "Angle_option:\t1\r\n");
    // An earlier project name, which opening must replace even though the reading fails.
    state.parameters.project_file_name = project;
    ui.answer_file(bad);
    EXPECT_EQ(command_open(state, ui), command_status::stopped);

    const file_request& asked = ui.events()[0].request;
    EXPECT_EQ(asked.mode, open_mode);
    EXPECT_EQ(asked.title, "Open");
    EXPECT_EQ(asked.filter, "File project (*.prc)|*.PRC|All files (*.*)|*.*");

    auto boxes = ui.messages();
    ASSERT_EQ(boxes.size(), 1u);
    // The path follows the reason with no separator, so it stands directly after the 95.
    EXPECT_EQ(boxes[0].text, "Invalid cone slope (must be set in the range 0-90): 95" + bad + "\n");
    EXPECT_EQ(boxes[0].title, "Erreur de lecture");
    EXPECT_EQ(boxes[0].icon, message_icon::critical);
    EXPECT_EQ(state.parameters.project_file_name, bad);
    EXPECT_EQ(state.parameters.comment, "kept");  // read before the stop
    EXPECT_EQ(state.parameters.method, 2);
    // The refused value itself is kept, while the angle option still has the -1 that closing gave
    // it.
    EXPECT_EQ(state.parameters.cone_angle, 95);
    EXPECT_EQ(state.parameters.angle_option, -1);
    EXPECT_EQ(state.fields, window_fields{});  // nothing shown
}

TEST_F(ProjectCommands, OpenWithoutAMethodNamesTheKeyAndShowsNothing) {
    // An angle option without a method: no single line is faulty, so the stop comes from the check
    // after the last line.
    std::string partial = folder.write("partial.prc", "Comment:\tx\nAngle_option:\t1\n");
    ui.answer_file(partial);
    EXPECT_EQ(command_open(state, ui), command_status::stopped);
    EXPECT_EQ(ui.message_texts(),
              std::vector<std::string>{"Missing parameter Method: in the file: " + partial + "\n"});
    EXPECT_EQ(state.fields, window_fields{});
}

TEST_F(ProjectCommands, OpenResolvesPathsAgainstTheProjectFolder) {
    // The project lies one folder below its inputs, so the relative paths work only from its own
    // folder and not from the current one.
    std::filesystem::create_directories(folder.path() / "grids");
    std::string shared = folder.write("grids/shared.prc",
                                      "DTM_filename:\t../dem.grd\nSource_point_file_name:\t"
                                      "../source.grd\nOutput_file:\tout.asc\nMethod:\t0\n"
                                      "Angle_option:\t0\nCone_angle:\t30\n");
    ui.answer_file(shared);
    EXPECT_EQ(command_open(state, ui), command_status::done);
    // The dots are resolved: the field holds the plain path of the input file.
    EXPECT_EQ(state.fields.name_mnt_file, dem);
    EXPECT_EQ(state.fields.Name_source_file, source);
    EXPECT_EQ(state.fields.Name_output_file, folder.file("grids/out.asc"));
    EXPECT_EQ(command_save(state, ui), command_status::done);  // the inputs are found
    // Saved with the paths as the file spelled them: the folder can move.
    const std::string saved = read_bytes(shared);
    EXPECT_NE(saved.find("DTM_filename:\t../dem.grd\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Source_point_file_name:\t../source.grd\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Output_file:\tout.asc\r\n"), std::string::npos);

    // Saved as a project in another folder, the relative spellings would name
    // other files: the full paths are written.
    ui.answer_file(folder.file("elsewhere.prc"));
    EXPECT_EQ(command_save_as(state, ui), command_status::done);
    const std::string moved = read_bytes(folder.file("elsewhere.prc"));
    EXPECT_NE(moved.find("DTM_filename:\t" + dem + "\r\n"), std::string::npos) << moved;
    EXPECT_NE(moved.find("Output_file:\t" + folder.file("grids/out.asc") + "\r\n"),
              std::string::npos);
}

TEST_F(ProjectCommands, OpenThatCannotReadShowsTheSystemText) {
    ui.answer_file(folder.file("gone.prc"));
    EXPECT_EQ(command_open(state, ui), command_status::stopped);
    auto boxes = ui.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::generic_category().message(ENOENT));
    EXPECT_EQ(boxes[0].title, "VELMORA");
    // The name is taken over before the file is read, so it stays even when there is no such file.
    EXPECT_EQ(state.parameters.project_file_name, folder.file("gone.prc"));
}

TEST_F(ProjectCommands, CancelledOpenLeavesAnEmptyWindowThatSaveRefuses) {
    state.parameters.project_file_name = project;
    // Opening closes the current project before it asks, so cancelling still leaves an empty
    // window.
    ui.cancel_file();
    EXPECT_EQ(command_open(state, ui), command_status::stopped);
    EXPECT_EQ(state.fields, window_fields{});
    EXPECT_EQ(state.parameters.project_file_name, project);  // Close keeps the name
    ui.clear();
    // The name is still known, so no dialog protects the file. What prevents an empty project from
    // being written is the validation of the missing inputs.
    EXPECT_EQ(command_save(state, ui), command_status::stopped);
    ASSERT_EQ(ui.message_texts().size(), 1u);
    // Finding the text at position 0 means the message starts with it; what follows is left open.
    EXPECT_EQ(ui.message_texts()[0].rfind("DTM file does not exists!\rSource point file", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(project));
}

}  // namespace
}  // namespace velmora
