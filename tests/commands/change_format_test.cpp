/*
 * Checks the conversion between Surfer and ESRI text grids, first the names and filter offered for
 * the output, then command_change_format as a whole. The conversion struct writes an input, queues
 * the dialog answers and runs the command; the tests then compare the exact bytes written, the
 * dialogs shown and the shared grids left behind. small_surfer and small_esri describe the same 3
 * x 2 lattice, one by cell centres and one by its corner, so a shift or a swapped row order shows
 * up in the bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "prompts/tool_prompts.h"
#include "tools/format_change_names.h"
#include "tools/tool_fixture.h"

namespace velmora::testing {
namespace {

TEST(FormatChangeNames, OfferTheOtherFormatsExtensionAndTheInputWithoutItsOwn) {
    struct naming {
        const char* input;
        const char* fresh;
        const char* old;
        const char* proposed;
        const char* filter;
    };
    // The extension is the last four characters in upper case, whether or not they hold a dot:
    // "/data/dem" gives "/DEM" and leaves "/data" as the proposed name. A name of four characters
    // or fewer is all extension, so "a.gr" and "ab" propose an empty name. Only .GRD and .ASC, in
    // either case, are swapped for each other and fill the old extension; otherwise it is empty
    // and the middle filter entry becomes a bare "*".
    const std::vector<naming> cases = {
        {"/data/dem.grd", ".ASC", ".GRD", "/data/dem",
         "File (*.ASC)|*.ASC|All files (*.GRD)|*.GRD|All files (*.*)|*.*"},
        {"C:\\DATA\\DEM.ASC", ".GRD", ".ASC", "C:\\DATA\\DEM",
         "File (*.GRD)|*.GRD|All files (*.ASC)|*.ASC|All files (*.*)|*.*"},
        {"dem.Asc", ".GRD", ".ASC", "dem",
         "File (*.GRD)|*.GRD|All files (*.ASC)|*.ASC|All files (*.*)|*.*"},
        {"/data/dem.txt", ".TXT", "", "/data/dem",
         "File (*.TXT)|*.TXT|All files (*)|*|All files (*.*)|*.*"},
        {"/data/dem", "/DEM", "", "/data",
         "File (*/DEM)|*/DEM|All files (*)|*|All files (*.*)|*.*"},
        {"a.gr", "A.GR", "", "", "File (*A.GR)|*A.GR|All files (*)|*|All files (*.*)|*.*"},
        {"ab", "AB", "", "", "File (*AB)|*AB|All files (*)|*|All files (*.*)|*.*"},
    };
    for (const naming& n : cases) {
        const format_change_names names = format_change_names_of(n.input);
        EXPECT_EQ(names.new_extension, n.fresh) << n.input;
        EXPECT_EQ(names.old_extension, n.old) << n.input;
        EXPECT_EQ(names.proposed_name, n.proposed) << n.input;
        EXPECT_EQ(format_change_filter(names), n.filter) << n.input;
    }
}

// A 3 x 2 Surfer grid; rows south first.
const std::string small_surfer =
    surfer_text("3 2", "100 120", "200 210", "0 5", {"1 2.25 3", "4 -1 0.04"});

// The same lattice as an ESRI grid with two NODATA cells; rows north first.
const std::string small_esri =
    "ncols 3\r\nnrows 2\r\nxllcorner 95\r\nyllcorner 195\r\ncellsize 10\r\nNODATA_value -9999\r\n"
    "4 -9999 0.04\r\n1 -1 -9999\r\n";

// One run of the command with its own folder, user script and state. The members are open so that
// a test can fill the state before run() and inspect the events after it.
struct conversion {
    temp_dir dir;
    scripted_platform ui;
    program_state state;
    command_status status = command_status::done;

    void run(const std::string& input_name, const std::string& bytes,
             const std::string& output_name) {
        ui.answer_file(dir.write(input_name, bytes));
        // An empty output name queues no second answer, and the save dialog then counts as
        // cancelled. The answers must be queued before the command runs, input first.
        if (!output_name.empty()) ui.answer_file(dir.file(output_name));
        status = command_change_format(state, ui);
    }
    // The save dialog is the second one shown. If the command stopped before it, at() throws
    // instead of reading past the end.
    file_request save_dialog() const { return dialogs_of(ui).at(1); }
};

TEST(ChangeFormatCommand, SurferGridBecomesEsriUnderTheProposedName) {
    conversion c;
    c.run("dem.grd", small_surfer, "dem.ASC");

    EXPECT_EQ(c.status, command_status::done);
    const auto dialogs = dialogs_of(c.ui);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].mode, 1);
    EXPECT_EQ(dialogs[0].title, "Open grid file");
    EXPECT_EQ(dialogs[0].filter, grid_filter_societe);
    EXPECT_EQ(dialogs[0].default_extension, "grd");
    EXPECT_EQ(dialogs[1].mode, 2);
    EXPECT_EQ(dialogs[1].title, "Save grid file");
    EXPECT_EQ(dialogs[1].filter, "File (*.ASC)|*.ASC|All files (*.GRD)|*.GRD|All files (*.*)|*.*");
    EXPECT_EQ(dialogs[1].default_extension, ".ASC");
    EXPECT_EQ(dialogs[1].proposed_name, c.dir.file("dem"));

    const std::string written = read_bytes(c.dir.file("dem.ASC"));
    // Surfer gives the centres of the outer cells and ESRI the corner of the grid, so the origin
    // moves by half a cell: x from 100 to 120 over 3 columns is a step of 10, and 100 - 5 = 95;
    // likewise 200 - 5 = 195. The comparison stops before the NODATA number, whose spelling is
    // left open here.
    const std::string header =
        "ncols\t3\r\nnrows\t2\r\nxllcorner\t95.\r\nyllcorner\t195.\r\ncellsize\t10.\r\n"
        "NODATA_value ";
    EXPECT_EQ(written.substr(0, header.size()), header);
    // The north row first; values with one decimal, a -1 as the NODATA value
    // (the Surfer blank of the input).
    const std::string rows = "\r\n4.0\t1.70141E+38\t0.0\t\r\n1.0\t2.3\t3.0\t\r\n";
    // Without this check a shorter file would make the unsigned subtraction below wrap around and
    // substr throw.
    ASSERT_GE(written.size(), rows.size());
    EXPECT_EQ(written.substr(written.size() - rows.size()), rows);
    EXPECT_TRUE(c.ui.message_texts().empty());
}

TEST(ChangeFormatCommand, EsriGridBecomesSurferKeepingItsNodataCellsAsNumbers) {
    conversion c;
    c.run("dem.asc", small_esri, "dem.GRD");

    EXPECT_EQ(c.status, command_status::done);
    EXPECT_EQ(c.save_dialog().filter,
              "File (*.GRD)|*.GRD|All files (*.ASC)|*.ASC|All files (*.*)|*.*");
    EXPECT_EQ(c.save_dialog().default_extension, ".GRD");
    // The corner at 95 becomes the centre at 100 again, and the southern row comes first. The z
    // range is taken from the values with the NODATA cells counted as numbers, hence -9999 to 4.
    // The -1 stays -1.0 here, whereas an ESRI output turns it into NODATA.
    EXPECT_EQ(read_bytes(c.dir.file("dem.GRD")),
              "DSAA\r\n 3  2 \r\n 100  120 \r\n 200  210 \r\n-9999  4 \r\n"
              "1.0\t-1.0\t-9999.0\t\r\n4.0\t-9999.0\t0.0\t\r\n");
}

TEST(ChangeFormatCommand, TheFormatFollowsTheChosenName) {
    struct choice {
        const char* input;
        const char* output;
        bool esri;
    };
    for (const choice& k : std::vector<choice>{{"dem.asc", "again.asc", true},
                                               {"dem.txt", "plain.txt", false},
                                               {"dem.txt", "other.ASC", true},
                                               {"dem.grd", "again.grd", false}}) {
        conversion c;
        // Only dem.asc gets ESRI text; dem.txt holds a Surfer grid, so its two cases show that the
        // same input can end in either format.
        const bool esri_input = std::string(k.input) == "dem.asc";
        c.run(k.input, esri_input ? small_esri : small_surfer, k.output);
        EXPECT_EQ(c.status, command_status::done) << k.output;
        const std::string written = read_bytes(c.dir.file(k.output));
        // rfind with position 0 can match only at the start, so this tests the first bytes of the
        // file.
        EXPECT_EQ(written.rfind(k.esri ? "ncols\t3\r\n" : "DSAA\r\n", 0), 0u) << k.output;
    }
    conversion same;
    same.run("dem.asc", small_esri, "again.asc");
    // The two kinds of empty cell can be told apart in the output. Cells that were NODATA in the
    // input are carried as numbers and get a decimal, "-9999.0", while the -1 in the southern row
    // is replaced by the NODATA text itself, "-9999".
    EXPECT_EQ(read_bytes(same.dir.file("again.asc")),
              "ncols\t3\r\nnrows\t2\r\nxllcorner\t95.\r\nyllcorner\t195.\r\ncellsize\t10.\r\n"
              "NODATA_value \t-9999.\r\n"
              "4.0\t-9999.0\t0.0\t\r\n1.0\t-9999\t-9999.0\t\r\n");
}

TEST(ChangeFormatCommand, OtherEndingsOfferThemselvesAndNoOldExtension) {
    conversion c;
    c.run("dem.txt", small_surfer, "");
    EXPECT_EQ(c.save_dialog().filter, "File (*.TXT)|*.TXT|All files (*)|*|All files (*.*)|*.*");
    EXPECT_EQ(c.save_dialog().default_extension, ".TXT");
    EXPECT_EQ(c.save_dialog().proposed_name, c.dir.file("dem"));
}

TEST(ChangeFormatCommand, WritesTheValuesEvenWhenTheSourceGridHeldCodes) {
    conversion c;
    // Leftovers of an earlier command: a source grid marked ready, with the code 7 in a grid of
    // the input's own size. If the writer preferred the codes, the file would be full of sevens.
    c.state.source_grid.ready = true;
    c.state.source_grid.codes.resize(2, 3, 7);
    c.state.dem_values.resize(9, 9, 1.0f);
    c.run("dem.grd", small_surfer, "out.grd");

    // From Surfer to Surfer the z range of the input header is passed on: 0 to 5 is written
    // although the values run from -1 to 4. The values are still rounded to one decimal.
    EXPECT_EQ(read_bytes(c.dir.file("out.grd")),
              "DSAA\r\n 3  2 \r\n 100  120 \r\n 200  210 \r\n 0  5 \r\n"
              "1.0\t2.3\t3.0\t\r\n4.0\t-1.0\t0.0\t\r\n");
    // The whole path ends with every shared grid released.
    EXPECT_FALSE(c.state.source_grid.ready);
    // A released grid has four elements here, not none, so a test for release must compare with 4.
    EXPECT_EQ(c.state.source_grid.values.size(), 4u);
    EXPECT_EQ(c.state.source_grid.codes.size(), 4u);
    EXPECT_EQ(c.state.dem_values.size(), 4u);
    EXPECT_TRUE(ends_with_end_progress(c.ui));
    EXPECT_FALSE(c.ui.bar_visible());
}

TEST(ChangeFormatCommand, CancelledSaveWritesNothingAndKeepsTheValues) {
    conversion c;
    c.run("dem.grd", small_surfer, "");
    EXPECT_EQ(c.status, command_status::stopped);
    EXPECT_EQ(files_in(c.dir), std::vector<std::string>{"dem.grd"});
    EXPECT_EQ(c.state.source_grid.values.rows(), 2);
    // Row 0 is the southern row. The value in memory is still 2.25; rounding to 2.3 happens only
    // when a file is written.
    EXPECT_EQ(c.state.source_grid.values(0, 1), 2.25f);
    EXPECT_EQ(count_of(c.ui, event_kind::end_progress), 0);
}

TEST(ChangeFormatCommand, EndsAtACancelledOrMissingInput) {
    {
        scripted_platform ui;
        program_state state;
        state.dem_values.resize(9, 9);
        // An empty script makes the first dialog count as cancelled.
        EXPECT_EQ(command_change_format(state, ui), command_status::stopped);
        EXPECT_EQ(ui.events().size(), 1u);
        EXPECT_EQ(state.dem_values.rows(), 9);  // nothing released before a file is chosen
    }
    {
        temp_dir dir;
        scripted_platform ui;
        program_state state;
        ui.answer_file(dir.file("none.grd"));
        EXPECT_EQ(command_change_format(state, ui), command_status::stopped);
        EXPECT_EQ(ui.message_texts(),
                  std::vector<std::string>{dir.file("none.grd") + " Does not exists!"});
        EXPECT_EQ(dialogs_of(ui).size(), 1u);
    }
}

}  // namespace
}  // namespace velmora::testing
