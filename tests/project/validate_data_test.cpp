/*
 * Checks the validation that stands between the window's fields and the project parameters. The
 * fixture starts from a window that passes, each test spoils or changes some fields, and run()
 * calls validate_data and returns the text of its message box. Values that pass are stored in the
 * parameters even if another check fails, and the messages are joined in a fixed order into one
 * box. The parameters last through a whole test, so what one run stores, above all the output
 * name, is there for the next.
 */
#include "project/validate_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scripted_platform.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Sets up the smallest window that passes: two input files that exist, an output name that is
// neither of them and a slope in range. The choices stay at their start-up state. Six bytes are
// enough for each input, since these checks pass without a complete grid.
class ValidateData : public ::testing::Test {
  protected:
    ValidateData() {
        dem = folder.write("dem.grd", "DSAA\r\n");
        source = folder.write("source.grd", "DSAA\r\n");
        fields.name_mnt_file = dem;
        fields.Name_source_file = source;
        fields.Name_output_file = folder.file("out.grd");
        fields.Cone_slope = "33";
    }

    // The one message box's text, or "" when validation passed without one.
    std::string run() {
        // Several tests call run() in a loop; without this, an earlier row's box would be counted
        // again. The parameters are not reset here, so rows that check stored values set them
        // beforehand.
        ui.clear();
        passed = validate_data(fields, parameters, ui);
        auto texts = ui.message_texts();
        // Holds for each run: success shows no box, and failure shows exactly one, however many
        // problems were found.
        EXPECT_EQ(texts.size(), passed ? 0u : 1u);
        EXPECT_EQ(texts.empty(), passed);
        return texts.empty() ? std::string() : texts[0];
    }

    temp_dir folder;
    std::string dem, source;
    window_fields fields;
    project_parameters parameters;
    scripted_platform ui;
    bool passed = false;
};

TEST_F(ValidateData, ValidFieldsFillEveryParameter) {
    // A tab separates key from value in the project file, so tabs in the comment become spaces,
    // both in the window and in the parameters.
    fields.comment_txt = "a\tb\tc";
    fields.option_results = 2;
    fields.Factor_ernergies = "2500";
    // Blanks around a number are accepted.
    fields.speed_factor = " 1.25 ";
    fields.opt_angle = 1;
    fields.angle = "180";
    fields.Tolerance = "22.5";
    fields.mean_max = 1;
    EXPECT_EQ(run(), "");
    EXPECT_TRUE(passed);
    EXPECT_EQ(fields.comment_txt, "a b c");
    EXPECT_EQ(parameters.comment, "a b c");
    EXPECT_EQ(parameters.dem_file_name, dem);
    EXPECT_EQ(parameters.source_file_name, source);
    EXPECT_EQ(parameters.output_file_name, folder.file("out.grd"));
    EXPECT_EQ(parameters.method, 2);
    EXPECT_EQ(parameters.mean_block_mass, 2500);
    EXPECT_EQ(parameters.speed_factor, 1.25);
    EXPECT_EQ(parameters.angle_option, 1);
    EXPECT_EQ(parameters.direction_angle, 180);
    EXPECT_EQ(parameters.range_direction, 22.5);
    EXPECT_EQ(parameters.value_method, 1);
    EXPECT_EQ(parameters.cone_angle, 33);
}

TEST_F(ValidateData, EveryProblemIsListedInOrderInOneErrorBox) {
    fields.name_mnt_file = folder.file("missing-dem.grd");
    fields.Name_source_file = folder.file("missing-source.grd");
    fields.Cone_slope = "steep";
    fields.option_results = 2;
    fields.Factor_ernergies = "heavy";
    fields.speed_factor = "-1";
    fields.opt_angle = 1;
    fields.angle = "north";
    fields.Tolerance = "10";
    // With no output name set, the one in the window is used. It is not an input, so it adds no
    // message to the list.
    parameters.output_file_name = "";
    fields.Name_output_file = folder.file("out.grd");
    // The order is DEM, source, slope, mass, speed, angles. A negative speed and a speed that is
    // no number have different messages, while the two angle boxes share one for text that is no
    // number.
    EXPECT_EQ(run(),
              "DTM file does not exists!\rSource point file does not exists!\r"
              "Cone slope not numeric!\rEnergy factor not numeric!\rVelocity factor negative!\r"
              "Direction angle or tolerance are not numeric (0-360; 0-90)!");
    auto box = ui.messages().at(0);
    EXPECT_EQ(box.icon, message_icon::critical);
    EXPECT_EQ(box.title, "Error");
    // Missing inputs are cleared where the user sees them.
    EXPECT_EQ(fields.name_mnt_file, "");
    EXPECT_EQ(fields.Name_source_file, "");
    // The parameter is emptied together with the field, so no missing file stays behind as the
    // project's DEM.
    EXPECT_EQ(parameters.dem_file_name, "");
}

TEST_F(ValidateData, MessagesAfterAnExistingDemStartWithACarriageReturn) {
    fields.Cone_slope = "x";
    // Each message after the DEM's brings its own leading carriage return, so the text starts with
    // one whenever the DEM is fine.
    EXPECT_EQ(run(), "\rCone slope not numeric!");
}

TEST_F(ValidateData, AnEmptyWindowReportsTheFilesTheSlopeAndTheEmptyNamesAsIdentical) {
    window_fields empty;
    // The two inputs and the output are all empty here, and equal empty names count as identical,
    // hence the last message.
    fields = empty;
    EXPECT_EQ(run(),
              "DTM file does not exists!\rSource point file does not exists!\r"
              "Cone slope not numeric!\r"
              "The output file name is identical to one of the input filename!");
}

TEST_F(ValidateData, ConeSlopeMustLieStrictlyBetweenZeroAndNinety) {
    struct row {
        const char* text;
        const char* message;
    };
    for (auto [text, message] :
         {row{"0", "\rCone slope negative aut of range (>0-<90)!"},
          row{"90", "\rCone slope negative aut of range (>0-<90)!"},
          row{"-5", "\rCone slope negative aut of range (>0-<90)!"},
          row{"", "\rCone slope not numeric!"}, row{"0.5", ""}, row{"89.9", ""}}) {
        // A known value before each row shows whether a refused slope was stored: it has to stay
        // 12.
        parameters.cone_angle = 12;
        fields.Cone_slope = text;
        EXPECT_EQ(run(), message) << text;
        // An empty message marks a row that passes. For 0 the slope stays 12, for 0.5 it becomes
        // 0.5. std::stod runs only for passing rows, since it would throw on the empty text.
        double expected = *message ? 12 : std::stod(text);
        EXPECT_EQ(parameters.cone_angle, expected) << text;
    }
}

TEST_F(ValidateData, UniqueAngleChecksDirectionAndRangeEachOnItsOwn) {
    struct row {
        const char* angle;
        const char* tolerance;
        const char* message;
        double direction, range;  // parameters after the check; 7 and 8 before
    };
    // Both limits are inclusive. With 360.1 and 45 the direction is refused and stays 7, but the
    // range is stored as 45. If either text is no number, neither is stored: 10 with an empty
    // range leaves 7 and 8.
    for (auto r :
         {row{"360", "90", "", 360, 90}, row{"0", "0", "", 0, 0},
          row{"360.1", "45", "\rInvalid range for the direction angle (0-360)!", 7, 45},
          row{"10", "90.1", "\rInvalid range for the tolerance angle (0-90)!", 10, 8},
          row{"-1", "-1",
              "\rInvalid range for the direction angle (0-360)!"
              "\rInvalid range for the tolerance angle (0-90)!",
              7, 8},
          row{"abc", "10", "\rDirection angle or tolerance are not numeric (0-360; 0-90)!", 7, 8},
          row{"10", "", "\rDirection angle or tolerance are not numeric (0-360; 0-90)!", 7, 8}}) {
        fields.opt_angle = 1;
        fields.angle = r.angle;
        fields.Tolerance = r.tolerance;
        // Set again for each row, because an earlier row may have stored its own angles.
        parameters.direction_angle = 7;
        parameters.range_direction = 8;
        EXPECT_EQ(run(), r.message) << r.angle << " " << r.tolerance;
        EXPECT_EQ(parameters.angle_option, 1);
        EXPECT_EQ(parameters.direction_angle, r.direction) << r.angle;
        EXPECT_EQ(parameters.range_direction, r.range) << r.tolerance;
    }
}

TEST_F(ValidateData, AngleFromGridReadsOnlyTheRange) {
    struct row {
        const char* tolerance;
        const char* message;
    };
    for (auto [tolerance, message] :
         {row{"90", ""}, row{"91", "\rInvalid range for the tolerance angle (0-90)!"},
          row{"wide", "\rTolerance isnot numeric (0-90)!"}}) {
        fields.opt_angle = 2;
        // Text that is no number would bring a message if the box were read. The direction must
        // also keep its 7.
        fields.angle = "not read";
        fields.Tolerance = tolerance;
        parameters.direction_angle = 7;
        EXPECT_EQ(run(), message) << tolerance;
        EXPECT_EQ(parameters.angle_option, 2);
        EXPECT_EQ(parameters.direction_angle, 7);
    }
}

TEST_F(ValidateData, NoLimitAngleReadsNeitherAngleBox) {
    // Starts from another option, so the 0 expected below must come from the window. Both boxes
    // hold text that would fail if read.
    parameters.angle_option = 2;
    fields.opt_angle = 0;
    fields.angle = "x";
    fields.Tolerance = "y";
    EXPECT_EQ(run(), "");
    EXPECT_EQ(parameters.angle_option, 0);
}

TEST_F(ValidateData, FactorsAreReadOnlyForTheTypesThatUseThem) {
    struct row {
        int type;
        const char* mass;
        const char* speed;
        const char* message;
    };
    // Types 0 and 1 read neither factor, type 3 only the speed and type 2 both. Zero is refused
    // with the message for negative values, so a factor must be above 0. In the row with -3 and
    // fast, both problems are reported, the mass first.
    for (auto r : {row{0, "x", "y", ""}, row{1, "x", "y", ""}, row{3, "x", "2", ""},
                   row{3, "1", "0", "\rVelocity factor negative!"},
                   row{3, "1", "fast", "\rVelocity factor not numeric!"},
                   row{2, "0", "2", "\rEnergy factor negative!"},
                   row{2, "-3", "fast", "\rEnergy factor negative!\rVelocity factor not numeric!"},
                   row{2, "100", "2", ""}}) {
        fields.option_results = r.type;
        fields.Factor_ernergies = r.mass;
        fields.speed_factor = r.speed;
        EXPECT_EQ(run(), r.message) << r.type << " " << r.mass << " " << r.speed;
        EXPECT_EQ(parameters.method, r.type);
    }
}

TEST_F(ValidateData, ChoicesComeFromTheSelectedButtons) {
    // Starting at -1 shows that all three choices are written, even where the button's number is
    // 0.
    parameters.method = -1;
    parameters.angle_option = -1;
    parameters.value_method = -1;
    fields.option_results = 1;
    fields.mean_max = 0;
    EXPECT_EQ(run(), "");
    EXPECT_EQ(parameters.method, 1);
    EXPECT_EQ(parameters.angle_option, 0);
    EXPECT_EQ(parameters.value_method, 0);
    fields.mean_max = 1;
    run();
    EXPECT_EQ(parameters.value_method, 1);
}

TEST_F(ValidateData, OutputNamedLikeAnInputApartFromCaseIsRefused) {
    std::string upper = dem;
    // std::toupper is defined only for unsigned char values and EOF, so a plain char that may be
    // negative is converted first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    fields.Name_output_file = upper;
    EXPECT_EQ(run(), "\rThe output file name is identical to one of the input filename!");
    // Set in the parameters, not the window: the first run leaves an output name there, and that
    // one wins over the field. It also checks the source grid, where the first run checked the
    // DEM.
    parameters.output_file_name = source;
    EXPECT_EQ(run(), "\rThe output file name is identical to one of the input filename!");
}

// The same file under another spelling: the result would replace the DEM,
// the source grid or the project itself.
TEST_F(ValidateData, OutputThatIsAnInputOrTheProjectUnderAnyNameIsRefused) {
    namespace fs = std::filesystem;
    const std::string refused = "\rThe output file name is identical to one of the input filename!";
    // The folder must exist for a path through sub/.. to be resolved on disk.
    fs::create_directory(folder.file("sub"));
    // Three ways for one file to have two names: a symbolic link to the DEM, a hard link to the
    // source grid and a link to the whole folder. Comparing the text of the paths would miss all
    // of them.
    fs::create_symlink(dem, folder.file("dem_link.grd"));
    fs::create_hard_link(source, folder.file("source_hard.grd"));
    fs::create_directory_symlink(folder.path(), folder.file("again"));
    const std::string project = folder.write("cliff.prc", "Method:\t0\r\n");
    // The project file counts like an input, since a result written over it would destroy the
    // project.
    parameters.project_file_name = project;
    const std::string cwd = fs::current_path().string();
    struct row {
        std::string output;
        bool same;
    };
    // The last two rows guard against refusing too much: a new file reached through the linked
    // folder is fine, and so is a file called dem.grd in another folder.
    for (const row& c : {
             row{folder.file("sub/../dem.grd"), true},
             row{folder.file("./source.grd"), true},
             row{folder.file("dem_link.grd"), true},
             row{folder.file("source_hard.grd"), true},
             row{folder.file("again/dem.grd"), true},
             row{fs::relative(dem, cwd).string(), true},
             row{project, true},
             row{folder.file("sub/../cliff.prc"), true},
             row{folder.file("again/out.grd"), false},
             row{folder.file("sub/dem.grd"), false},
         }) {
        SCOPED_TRACE(c.output);
        // A name set here wins over the window's, so each row tests its own path.
        parameters.output_file_name = c.output;
        EXPECT_EQ(run(), c.same ? refused : "");
    }
}

TEST_F(ValidateData, AnOutputNameAlreadySetIsKeptOverTheLabel) {
    parameters.output_file_name = folder.file("chosen.asc");
    fields.Name_output_file = folder.file("label.grd");
    EXPECT_EQ(run(), "");
    EXPECT_EQ(parameters.output_file_name, folder.file("chosen.asc"));
    // A name of two characters counts as not set, so the window's name replaces it.
    parameters.output_file_name = "ab";
    run();
    EXPECT_EQ(parameters.output_file_name, folder.file("label.grd"));
}

TEST_F(ValidateData, PassedChecksStoreTheirValuesWhenOthersFail) {
    fields.name_mnt_file = "";
    fields.Cone_slope = "40";
    fields.option_results = 3;
    fields.speed_factor = "1.5";
    // A DEM name left from earlier must not survive an empty field; it is cleared, not kept as a
    // fallback.
    parameters.dem_file_name = dem;
    EXPECT_EQ(run(), "DTM file does not exists!");
    EXPECT_FALSE(passed);
    EXPECT_EQ(parameters.dem_file_name, "");
    EXPECT_EQ(parameters.source_file_name, source);
    // The slope and speed factor are stored although the run failed on the DEM, so parameters may
    // be partly updated after a failure.
    EXPECT_EQ(parameters.cone_angle, 40);
    EXPECT_EQ(parameters.speed_factor, 1.5);
}

}  // namespace
}  // namespace velmora
