// Tools > "Hazard..." in the window: the prompts answered in turn give the
// files the batch tool's frequency and hazard write; a slope text that is no
// distribution is refused before anything is written.

#include "prompts/hazard_prompts.h"

#include <QTest>
#include <filesystem>

#include "commands/program_state.h"
#include "commands/project_commands.h"
#include "prompts/project_prompts.h"
#include "platform/scripted_platform.h"
#include "support/cli_runner.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

using namespace velmora;

class hazard_prompts_test : public QObject {
    Q_OBJECT

  private slots:
    void the_answers_give_the_batch_tools_files();
    void a_slope_that_is_no_distribution_is_refused();
};

namespace {

// The project names both grids by file name alone, so the three files are written into one folder.
// Returns the project's full path, which the prompts and the batch runs share.
std::string plane_project(const temp_dir& dir) {
    dir.write("dem.asc", plane_dem);
    dir.write("src.asc", one_source);
    return dir.write("p.prc",
                     "DTM_filename:\tdem.asc\r\nSource_point_file_name:\tsrc.asc\r\n"
                     "Output_file:\tout.asc\r\nMethod:\t2\r\nAngle_option:\t0\r\n"
                     "Use_all_values:\t1\r\nCone_angle:\t30\r\nMean_bloc_mass:\t1000\r\n"
                     "Speed_factor:\t1.0\r\nValue_method:\t0\r\n");
}

// The answer is queued first because command_open asks for the file through ui while it runs.
// Callers wrap this in QVERIFY, which leaves the test at once when the project did not open.
bool opened(program_state& state, scripted_platform& ui, const std::string& project) {
    ui.answer_file(project);
    return command_open(state, ui) == command_status::done;
}

}  // namespace

void hazard_prompts_test::the_answers_give_the_batch_tools_files() {
    temp_dir dir;
    const std::string project = plane_project(dir);
    program_state state;
    scripted_platform ui;
    QVERIFY(opened(state, ui, project));
    // Drops the events of opening, so that the prompts gathered below belong to hazard_prompts
    // alone.
    ui.clear();
    ui.answer_input("0.5");
    // Mean 40 and standard deviation 5, which the batch run gets as --mean and --sd.
    ui.answer_input("40 5");
    // Two energies, so two further grids are expected, ending in _30kJ and _300kJ.
    ui.answer_input("30,300");
    ui.cancel_file();  // the matrix: the Swiss staircase
    ui.answer_file(dir.file("h.asc"));
    const auto classes = hazard_prompts(state, ui);
    // Has to come before the dereference: a refusal gives an empty result.
    QVERIFY(classes);
    QCOMPARE(*classes, dir.file("h.asc"));
    std::vector<std::string> prompts;
    // Dialogs for files are events too; only the input boxes count towards the three.
    for (const auto& e : ui.events())
        if (e.what == scripted_platform::event::kind::input_box) prompts.push_back(e.text);
    QCOMPARE(prompts.size(), std::size_t(3));
    QCOMPARE(prompts[0], std::string("Release rate (blocks a year from each source cell)"));

    // The batch tool with the same values writes the same bytes.
    QCOMPARE(run_cli({"frequency", project, dir.file("cli.asc"), "--rate", "0.5", "--mean", "40",
                      "--sd", "5", "--energy", "30,300", "-q"})
                 .code,
             0);
    QCOMPARE(run_cli({"hazard", dir.file("cli.asc"), dir.file("cli_h.asc"), "-q"}).code, 0);
    // The frequency grids take their stem from the answered name: h.asc gives h_frequency.asc,
    // which has to match cli.asc byte for byte.
    for (const char* ending : {".asc", "_30kJ.asc", "_300kJ.asc"})
        QCOMPARE(read_bytes(dir.file(std::string("h_frequency") + ending)),
                 read_bytes(dir.file(std::string("cli") + ending)));
    QCOMPARE(read_bytes(dir.file("h.asc")), read_bytes(dir.file("cli_h.asc")));
    QVERIFY(std::filesystem::exists(dir.file("h.qml")));
}

// No energies or file names are queued, since the refusal comes at the second prompt.
void hazard_prompts_test::a_slope_that_is_no_distribution_is_refused() {
    temp_dir dir;
    const std::string project = plane_project(dir);
    program_state state;
    scripted_platform ui;
    QVERIFY(opened(state, ui, project));
    ui.clear();
    ui.answer_input("0.5");
    ui.answer_input("steep");
    QVERIFY(!hazard_prompts(state, ui));
    const auto messages = ui.message_texts();
    QCOMPARE(messages.size(), std::size_t(1));
    // The message repeats the typed text, so the user sees which answer was refused.
    QCOMPARE(messages.front(),
             std::string("Cone slope steep: give the mean and the standard deviation, or A:B"));
    QVERIFY(!std::filesystem::exists(dir.file("h.asc")));
}

QTEST_MAIN(hazard_prompts_test)
#include "hazard_prompts_test.moc"
