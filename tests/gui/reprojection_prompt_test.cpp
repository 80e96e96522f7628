// Tools > "Change format file" in the window: a grid in degrees brings up
// the prompts for the system to reproject it to and the resampling; the
// written grid lies in the system chosen, or keeps its degrees.

#include "gui/reprojection_prompt.h"

#include <QTest>

#include "commands/program_state.h"
#include "grids/coordinate_system.h"
#include "platform/scripted_platform.h"
#include "prompts/tool_prompts.h"
#include "support/temp_dir.h"

using namespace velmora;

class reprojection_prompt_test : public QObject {
    Q_OBJECT

  private slots:
    void a_grid_in_degrees_is_written_in_the_system_chosen();
};

namespace {

// 4 x 3 cells of 0.001 degrees at 8° E 46° N.
constexpr const char* degrees_grid =
    "ncols 4\nnrows 3\nxllcorner 8\nyllcorner 46\ncellsize 0.001\nNODATA_value -9999\n"
    "130 131 132 133\n120 121 122 123\n110 111 -9999 113\n";

struct written {
    std::string system;
    std::vector<std::string> prompts;
    std::string cells;
};

written change_format(const temp_dir& dir, const std::string& input,
                      const std::vector<std::string>& answers) {
    program_state state;
    scripted_platform ui;
    state.ask_reprojection = [&ui](const grid_header& h) { return ask_reprojection(ui, h); };
    ui.answer_file(dir.file(input));
    for (const std::string& a : answers) ui.answer_input(a);
    ui.answer_file(dir.file("out.asc"));
    const command_status status = command_change_format(state, ui);
    written w;
    if (status != command_status::done) return w;
    w.system = coordinate_system_name(coordinate_system_of_file(dir.file("out.asc")));
    for (const auto& e : ui.events())
        if (e.what == scripted_platform::event::kind::input_box) w.prompts.push_back(e.title);
    w.cells = read_bytes(dir.file("out.asc"));
    return w;
}

}  // namespace

void reprojection_prompt_test::a_grid_in_degrees_is_written_in_the_system_chosen() {
    temp_dir dir;
    dir.write("geo.asc", degrees_grid);
    dir.write("geo.prj", esri_wkt_of(coordinate_system_from("EPSG:4326")));
    dir.write("lv95.asc", degrees_grid);
    dir.write("lv95.prj", esri_wkt_of(coordinate_system_from("EPSG:2056")));

    const written utm = change_format(dir, "geo.asc", {"EPSG:32632", "nearest"});
    QCOMPARE(utm.system, std::string("WGS 84 / UTM zone 32N (EPSG:32632)"));
    QCOMPARE(utm.prompts.size(), std::size_t(2));
    QCOMPARE(utm.prompts[0], std::string("Change format file"));
    // Nearest keeps the values as they were.
    QVERIFY(utm.cells.find("122.0") != std::string::npos);
    QVERIFY(utm.cells.find("121.5") == std::string::npos);

    const written kept = change_format(dir, "geo.asc", {""});
    QCOMPARE(kept.system, std::string("WGS 84 (EPSG:4326)"));
    QCOMPARE(kept.prompts.size(), std::size_t(1));

    // A projected grid is written as it is, without a prompt.
    const written plain = change_format(dir, "lv95.asc", {});
    QCOMPARE(plain.system, std::string("CH1903+ / LV95 (EPSG:2056)"));
    QVERIFY(plain.prompts.empty());
}

QTEST_MAIN(reprojection_prompt_test)
#include "reprojection_prompt_test.moc"
