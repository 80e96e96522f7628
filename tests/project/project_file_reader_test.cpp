/*
 * Passes project texts straight to read_project_text, with no file on disk. Lines are read in
 * order, each value goes into its parameter as it comes, and the first faulty line ends the
 * reading with a message. After the last line a check names a choice that is required but missing.
 * Each test starts from closed parameters, so a value not in the text can be recognised by what
 * closing leaves.
 */
#include "project/project_file_reader.h"

#include <gtest/gtest.h>

#include "project/close_project.h"

namespace velmora {
namespace {

// The file does not have to exist: only its folder matters, as the base for relative paths.
constexpr const char* project_file = "/data/cliffs/north.prc";

// The parameters as Open leaves them before reading: closed.
project_parameters closed() {
    // Needed only because closing resets the window and the parameters together; the fields are
    // then dropped.
    window_fields fields;
    project_parameters p;
    close_project(fields, p);
    return p;
}

// The lines a velocity project needs, without line ends.
constexpr const char* complete_lines =
    "DTM_filename:\t/g/dem.grd\n"
    "Source_point_file_name:\t/g/src.grd\n"
    "Output_file:\t/g/out.grd\n"
    "Method:\t3\n"
    "Angle_option:\t1\n"
    "Use_all_values:\t1\n"
    "Cone_angle:\t33.0\n"
    "Range_direction:\t22.5\n"
    "Direction_angle:\t180.0\n"
    "Mean_bloc_mass:\t0.0\n"
    "Speed_factor:\t1.25\n"
    "Value_method:\t1\n";

TEST(ProjectFileReader, ReadsAWholeFileWithCrLfOrLf) {
    // The same lines are given both line ends and must read alike, with no CR left in a value.
    for (std::string ending : {"\n", "\r\n"}) {
        std::string content = "Comment:\tGorge ö" + ending;
        // Copies the lines one at a time with the new ending. Each line of the constant must end
        // in a line feed: without one, cut would be npos, cut + 1 would wrap to 0 and the loop
        // would never end.
        for (std::string_view rest = complete_lines; !rest.empty();) {
            auto cut = rest.find('\n');
            content += std::string(rest.substr(0, cut)) + ending;
            rest.remove_prefix(cut + 1);
        }
        project_parameters p = closed();
        project_reading r = read_project_text(content, project_file, p);
        EXPECT_TRUE(r.complete) << r.message;
        // The ö takes two bytes in UTF-8 and must come through unchanged.
        EXPECT_EQ(p.comment, "Gorge ö");
        EXPECT_EQ(p.dem_file_name, "/g/dem.grd");
        EXPECT_EQ(p.source_file_name, "/g/src.grd");
        EXPECT_EQ(p.output_file_name, "/g/out.grd");
        EXPECT_EQ(p.method, 3);
        EXPECT_EQ(p.angle_option, 1);
        EXPECT_EQ(p.use_all_values, 1);
        EXPECT_EQ(p.cone_angle, 33);
        EXPECT_EQ(p.range_direction, 22.5);
        EXPECT_EQ(p.direction_angle, 180);
        EXPECT_EQ(p.mean_block_mass, 0);
        EXPECT_EQ(p.speed_factor, 1.25);
        EXPECT_EQ(p.value_method, 1);
        EXPECT_EQ(p.project_file_name, "");  // the command sets it, not the reader
        EXPECT_EQ(p.line_of_sight, 0);       // a file without the option leaves it off
        EXPECT_EQ(p.line_of_sight_tolerance, 0);
    }
}

TEST(ProjectFileReader, LineOfSightKeysTurnTheOptionOnWithItsTolerance) {
    project_parameters p = closed();
    // The first added key begins with a small letter, since the case of a key does not matter.
    const std::string content =
        std::string(complete_lines) + "line_of_sight:\t1\nLine_of_sight_tolerance:\t12.5\n";
    project_reading r = read_project_text(content, project_file, p);
    EXPECT_TRUE(r.complete) << r.message;
    EXPECT_EQ(p.line_of_sight, 1);
    EXPECT_EQ(p.line_of_sight_tolerance, 12.5);
    // Close turns it off again, for the next project to open.
    window_fields fields;
    close_project(fields, p);
    EXPECT_EQ(p.line_of_sight, 0);
    EXPECT_EQ(p.line_of_sight_tolerance, 0);
}

TEST(ProjectFileReader, KeysInAnyOrderAndCaseLaterLinesWinUnknownKeysSkipped) {
    // Starts with the UTF-8 byte order mark. It is a literal of its own because a hex escape takes
    // every hex digit that follows, and the C of the next key would become part of it.
    std::string content =
        "\xEF\xBB\xBF"
        "CONE_ANGLE:\t40\r\n"
        "method:\t1\r\n"
        "Remark:\tanything at all\r\n"
        "angle_option:\t0\r\n"
        "Method:\t2.9\r\n"
        "Cone_angle:\t41\r\n"
        "value_METHOD:\t0";  // the last line needs no ending
    project_parameters p = closed();
    project_reading r = read_project_text(content, project_file, p);
    EXPECT_TRUE(r.complete) << r.message;
    // The later line replaces the 1, and 2.9 is rounded down to a whole choice.
    EXPECT_EQ(p.method, 2);
    EXPECT_EQ(p.angle_option, 0);
    EXPECT_EQ(p.cone_angle, 41);
    EXPECT_EQ(p.value_method, 0);
    EXPECT_EQ(p.comment, "");
    EXPECT_EQ(p.dem_file_name, "");  // not in the file: as Close left it
    // Closing leaves -1 here, which tells a direction that was not given from a direction of 0.
    EXPECT_EQ(p.direction_angle, -1);
}

TEST(ProjectFileReader, EachKeyRefusesBadAndOutOfRangeValues) {
    struct row {
        const char* line;
        const char* message;
    };
    // A number in a message is rounded with halves going away from zero: -2.25 gives -2.3, -0.125
    // gives -0.13 and 90.5 gives 91. The value 1e12 is too large for the 32-bit choice yet must
    // still get the range message. The last three rows fail on their form: a blank line, a key
    // without a TAB and a value holding a second TAB.
    for (auto [line, message] : {
             row{"Mean_bloc_mass:\theavy", "Mean block mass not numeric!"},
             row{"Mean_bloc_mass:\t-2.25", "Invalid mean block mass: -2.3"},
             row{"Method:\tthree", "Method option is not a number (0-3)!"},
             row{"Method:\t4", "Method option must be set in the range 0-3!"},
             row{"Method:\t-0.2", "Method option must be set in the range 0-3!"},
             row{"Method:\t1e12", "Method option must be set in the range 0-3!"},
             row{"Angle_option:\tx", "Angle option is not a number (0-3)!"},
             row{"Angle_option:\t3", "Angle option must be set in the range 0-2!"},
             row{"Range_direction:\twide", "Angle option is not a number (0-3)!"},
             row{"Range_direction:\t90.5", "Angle option must be set in the range 0-90!"},
             row{"Range_direction:\t-1", "Angle option must be set in the range 0-90!"},
             row{"Direction_angle:\tnorth", "Direction angle is not a number (0-360°)!"},
             row{"Direction_angle:\t400", "Angle option must be set in the range 0-360°!"},
             row{"Speed_factor:\tfast", "Speed factor is not numeric!"},
             row{"Speed_factor:\t-0.125", "Invalid speed factor: -0.13"},
             row{"Value_method:\tmean", "Value option is not a number (0-1)!"},
             row{"Value_method:\t2", "Value option must be set in the range 0-1!"},
             row{"Use_all_values:\tyes", "Use all value is not a number (0-1)!"},
             row{"Use_all_values:\t-1", "Use all value must be set to 1 or 0!"},
             row{"Cone_angle:\tsteep", "Cone slope factor is not numeric!"},
             row{"Cone_angle:\t95", "Invalid cone slope (must be set in the range 0-90): 95"},
             row{"Cone_angle:\t90.5", "Invalid cone slope (must be set in the range 0-90): 91"},
             row{"Cone_angle:\t-2.4", "Invalid cone slope (must be set in the range 0-90): -2"},
             row{"Line_of_sight:\ton", "Line of sight is not a number (0-1)!"},
             row{"Line_of_sight:\t2", "Line of sight must be set to 1 or 0!"},
             row{"Line_of_sight_tolerance:\tlow", "Line of sight tolerance is not numeric!"},
             row{"Line_of_sight_tolerance:\t-0.5", "Invalid line of sight tolerance: -0.5"},
             row{"", "In correct number of parmeter in the file: "},
             row{"Comment:", "In correct number of parmeter in the file: "},
             row{"Comment:\ta\tb", "In correct number of parmeter in the file: "},
         }) {
        project_parameters p = closed();
        // The faulty line comes second: what was read before it stays read.
        std::string content = std::string("Method:\t1\r\n") + line + "\r\nComment:\tafter\r\n";
        project_reading r = read_project_text(content, project_file, p);
        EXPECT_FALSE(r.complete) << line;
        EXPECT_EQ(r.message, message) << line;
        // The rows for the method are left out because their own line may replace the 1.
        if (!std::string_view(line).starts_with("Method:")) {
            EXPECT_EQ(p.method, 1) << line;  // read before the stop
        }
        EXPECT_EQ(p.comment, "") << line;  // the line after the stop is not read
    }
}

// A value that is a number but out of range is stored before it is refused, so the parameters show
// what the file said.
TEST(ProjectFileReader, RejectedValuesStayInTheirParameters) {
    struct row {
        const char* line;
        // Exactly one of the two member pointers is set in each row, because real values and whole
        // choices have different types.
        double project_parameters::*real;
        std::int32_t project_parameters::*whole;
        double value;
    };
    // Choices are rounded down, not towards zero: 4.5 becomes 4, and -0.5 becomes -1.
    for (auto r : {row{"Mean_bloc_mass:\t-2", &project_parameters::mean_block_mass, nullptr, -2},
                   row{"Range_direction:\t91", &project_parameters::range_direction, nullptr, 91},
                   row{"Direction_angle:\t400", &project_parameters::direction_angle, nullptr, 400},
                   row{"Speed_factor:\t-1", &project_parameters::speed_factor, nullptr, -1},
                   row{"Cone_angle:\t95", &project_parameters::cone_angle, nullptr, 95},
                   row{"Method:\t4.5", nullptr, &project_parameters::method, 4},
                   row{"Angle_option:\t-0.5", nullptr, &project_parameters::angle_option, -1},
                   row{"Value_method:\t7", nullptr, &project_parameters::value_method, 7},
                   row{"Use_all_values:\t2", nullptr, &project_parameters::use_all_values, 2}}) {
        project_parameters p = closed();
        EXPECT_FALSE(read_project_text(r.line, project_file, p).complete) << r.line;
        // The null pointer tells which kind the row is; reading through it would be undefined.
        if (r.real)
            EXPECT_EQ(p.*r.real, r.value) << r.line;
        else
            EXPECT_EQ(p.*r.whole, r.value) << r.line;
    }
}

TEST(ProjectFileReader, LooserRangesThanValidationAreAccepted) {
    project_parameters p = closed();
    // Puts values on the edges of their ranges: a cone of 90, a direction of 360, and a mass,
    // speed and range of 0. The comment has its TAB but no text, which counts as an empty value
    // and not as a malformed line.
    project_reading r = read_project_text(
        "Method:\t2\nAngle_option:\t2\nValue_method:\t0\nCone_angle:\t90\n"
        "Mean_bloc_mass:\t0\nSpeed_factor:\t0\nRange_direction:\t0\nDirection_angle:\t360\n"
        "Comment:\t\n",
        project_file, p);
    EXPECT_TRUE(r.complete) << r.message;
    EXPECT_EQ(p.cone_angle, 90);
    EXPECT_EQ(p.direction_angle, 360);
    EXPECT_EQ(p.comment, "");
}

TEST(ProjectFileReader, MissingChoicesEndTheReadingNamingTheKey) {
    struct row {
        const char* content;
        const char* message;
    };
    // The method is looked for first, so an empty text names it and not the angle option. The
    // value method is required only for types 2 and 3, which is why the last row, with type 1, is
    // complete without it.
    for (auto [content, message] :
         {row{"Angle_option:\t0\n", "Missing parameter Method: in the file: "},
          row{"", "Missing parameter Method: in the file: "},
          row{"Method:\t1\n", "Missing parameter Angle_option: in the file: "},
          row{"Method:\t2\nAngle_option:\t0\n", "Missing parameter Value_method: in the file: "},
          row{"Method:\t3\nAngle_option:\t1\n", "Missing parameter Value_method: in the file: "},
          row{"Method:\t1\nAngle_option:\t1\n", ""}}) {
        project_parameters p = closed();
        project_reading r = read_project_text(content, project_file, p);
        EXPECT_EQ(r.message, message) << content;
        // An empty message in the row stands for a complete reading.
        EXPECT_EQ(r.complete, *message == '\0') << content;
    }
}

TEST(ProjectFileReader, RelativePathsAreTakenFromTheProjectFolder) {
    struct row {
        const char* written;
        const char* read;
    };
    // Relative paths are joined to the project's folder and their dots resolved: ../shared/dem.grd
    // from /data/cliffs gives /data/shared/dem.grd. Drive letters and a leading double backslash
    // mark a full path here too, so Windows spellings stay untouched. An empty path stays empty
    // and does not become the folder.
    for (auto [written, read] :
         {row{"dem.grd", "/data/cliffs/dem.grd"},
          row{"grids/dem.grd", "/data/cliffs/grids/dem.grd"},
          row{"./dem.grd", "/data/cliffs/dem.grd"},
          row{"../shared/dem.grd", "/data/shared/dem.grd"}, row{"/abs/dem.grd", "/abs/dem.grd"},
          row{"C:\\data\\dem.grd", "C:\\data\\dem.grd"}, row{"d:/data/dem.grd", "d:/data/dem.grd"},
          row{"\\\\server\\dem.grd", "\\\\server\\dem.grd"}, row{"", ""}}) {
        project_parameters p = closed();
        // All three path keys get the same text, and the two choices follow so that the reading
        // can complete.
        std::string content = std::string("DTM_filename:\t") + written +
                              "\nSource_point_file_name:\t" + written + "\nOutput_file:\t" +
                              written + "\nMethod:\t0\nAngle_option:\t0\n";
        EXPECT_TRUE(read_project_text(content, project_file, p).complete);
        EXPECT_EQ(p.dem_file_name, read) << written;
        EXPECT_EQ(p.source_file_name, read) << written;
        EXPECT_EQ(p.output_file_name, read) << written;
    }
    project_parameters p = closed();
    // The text has no method, so the reading ends incomplete and its result is ignored. The path
    // is stored before that, and with no folder to join it stays as written.
    read_project_text("DTM_filename:\tdem.grd\n", "north.prc", p);
    EXPECT_EQ(p.dem_file_name, "dem.grd");  // a project file named without a folder
}

}  // namespace
}  // namespace velmora
