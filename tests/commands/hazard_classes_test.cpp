// The hazard classes as a function over the frequency files and the
// request: its refusals, through what it answers, with nothing shown on the
// way (the window and the batch tool show the answer).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/hazard_command.h"
#include "nothing_shown.h"
#include "platform/file_dialogs.h"
#include "platform/scripted_platform.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"
#include "tools/energy_band_files.h"

namespace velmora::testing {
namespace {

// Frequency grids on the plane as the frequency command leaves them: every
// block, and the blocks of at least 30 and 300 kJ (the default matrix's).
struct hazard_case {
    temp_dir dir;
    hazard_request request;
    scripted_platform ui;
    // The 300 kJ band can be replaced to test a grid that does not fit; by default it is all
    // zeros, which still counts as a present band.
    explicit hazard_case(
        const std::string& band_300 = esri(3, 4, "0 0 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n")) {
        // The request's frequency path comes first because the names of both band files are
        // derived from it.
        request.frequency =
            dir.write("f.asc", esri(3, 4, "0 1 0\r\n0 1 0\r\n0 0.5 0\r\n0 0.01 0\r\n"));
        // Each value here is at most that of the grid above: the cell of 0.01 has no block of 30
        // kJ or more and so holds 0.
        dir.write(file_name_of(energy_band_path(request.frequency, 30)),
                  esri(3, 4, "0 0 0\r\n0 1 0\r\n0 0.5 0\r\n0 0 0\r\n"));
        dir.write(file_name_of(energy_band_path(request.frequency, 300)), band_300);
        request.output = dir.file("h.asc");
    }
};

// Each block builds a fresh case and spoils one thing, so its refusal has a single cause. With
// matrix left unset the default one applies, which needs the bands of 30 and 300 kJ.
TEST(HazardClassesFile, RefusalsNameTheFileAndTheProblem) {
    {
        hazard_case h;
        h.request.matrix = h.dir.write("m.csv", "not a matrix\n");
        const outcome said = hazard_classes_file(h.request, h.ui);
        EXPECT_EQ(said.status(), command_status::stopped);
        EXPECT_EQ(said.reason().rfind("m.csv: ", 0), 0u) << said.reason();
    }
    {
        hazard_case h;
        h.request.matrix = h.dir.file("none.csv");
        EXPECT_FALSE(hazard_classes_file(h.request, h.ui).ok());
    }
    {
        hazard_case h;
        std::filesystem::remove(energy_band_path(h.request.frequency, 300));
        const outcome said = hazard_classes_file(h.request, h.ui);
        EXPECT_EQ(said.reason(),
                  file_name_of(energy_band_path(h.request.frequency, 300)) +
                      ": not found; the matrix needs the frequency of blocks of at least 300 kJ "
                      "(velmora-cli frequency --energy)");
    }
    {
        hazard_case h(esri(3, 3, "0 0 0\r\n0 0 0\r\n0 0 0\r\n"));
        const outcome said = hazard_classes_file(h.request, h.ui);
        EXPECT_EQ(said.reason(), file_name_of(energy_band_path(h.request.frequency, 300)) +
                                     ": not on the lattice of f.asc");
    }
    {
        hazard_case h;
        // The output is named as one of the files to be read, which must be refused before it is
        // overwritten.
        h.request.output = energy_band_path(h.request.frequency, 30);
        const outcome said = hazard_classes_file(h.request, h.ui);
        EXPECT_EQ(said.status(), command_status::stopped);
        EXPECT_NE(said.reason().find(h.request.output), std::string::npos) << said.reason();
    }
    {
        hazard_case h;
        h.request.output = h.dir.file("missing/h.asc");
        const outcome said = hazard_classes_file(h.request, h.ui);
        // An output that cannot be written ends differently from a bad input: the status is
        // not_written and the display has ended.
        EXPECT_EQ(said.status(), command_status::not_written);
        EXPECT_EQ(said.after(), display_after::ended);
    }
}

TEST(HazardClassesFile, WritesTheClassesAndTheirStyleAndSaysNothing) {
    hazard_case h;
    const outcome said = hazard_classes_file(h.request, h.ui);
    ASSERT_TRUE(said.ok()) << said.reason();
    EXPECT_TRUE(said.messages().empty());
    EXPECT_EQ(said.after(), display_after::ended);
    EXPECT_FALSE(showed_anything(h.ui));
    EXPECT_TRUE(std::filesystem::exists(h.request.output));
    // The style file takes the output's name with the extension qml, so h.asc gets h.qml beside
    // it.
    EXPECT_TRUE(std::filesystem::exists(h.dir.file("h.qml")));
}

}  // namespace
}  // namespace velmora::testing
