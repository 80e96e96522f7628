// Fuzzes a whole run: a project file and its two grids, all three from the
// input, opened as the window opens them and run once by each engine. The
// engines must agree on everything the user sees (the status, the messages,
// the bytes of the result), and a run that stops must say why in a message.
//
// The input is the project text, then the DEM's bytes, then the source
// grid's bytes, separated by a line "@@@"; after a third such line, two
// bytes draw the DEM's NODATA and the source grid's, each from the ways
// grids mark their empty cells (-9999, SRTM's -32768, 0, -3.4e38,
// -9999.123, Surfer's blank …), which replace every "@ND@" in the DEM and
// in the source grid. When the DEM names its own NODATA that way and none
// of its other cells holds it, its holes must give the bytes of the same DEM
// marking them with the source grid's NODATA. The grids are written beside the
// project as dem.asc, dem.grd, src.asc and src.grd, so that the project's
// relative names find them whichever ending they use. The result always goes
// to out.asc or out.grd beside them (the ending of the project's own output
// name), never where the project says.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "commands/program_state.h"
#include "commands/project_commands.h"
#include "commands/run_command.h"
#include "platform/ascii_case.h"
#include "platform/scripted_platform.h"
#include "prompts/project_prompts.h"
#include "scratch_file.h"

namespace {

using namespace velmora;
using fuzzing::bytes_of;

[[noreturn]] void broken(const char* promise) {
    std::fprintf(stderr, "velmora fuzz: the run broke its promise: %s\n", promise);
    std::abort();
}

// The input cut at its first three "@@@" lines: project, DEM, sources and
// the NODATA choices.
std::vector<std::string_view> parts_of(std::string_view input) {
    constexpr std::string_view separator = "\n@@@\n";
    std::vector<std::string_view> parts;
    while (parts.size() < 3) {
        std::size_t at = input.find(separator);
        if (at == std::string_view::npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + separator.size());
    }
    parts.push_back(input);
    parts.resize(4);
    return parts;
}

// The NODATA values the choices draw from.
constexpr const char* nodata_texts[] = {"-9999",     "-32768",     "0",     "-3.4e38",
                                        "-9999.123", "1.70141e38", "32767", "-1.79e308"};

std::string nodata_drawn(std::string_view choices, std::size_t which) {
    const auto byte = which < choices.size() ? static_cast<unsigned char>(choices[which]) : 0;
    return nodata_texts[byte % std::size(nodata_texts)];
}

// The grid's bytes with every "@ND@" replaced by nodata.
std::string with_nodata(std::string_view grid, const std::string& nodata) {
    std::string text(grid);
    for (std::size_t at = text.find("@ND@"); at != std::string::npos;
         at = text.find("@ND@", at + nodata.size()))
        text.replace(at, 4, nodata);
    return text;
}

// True when some field of the grid other than "@ND@" reads as the number
// nodata does (as a single-precision cell holds it).
bool holds_elsewhere(std::string_view grid, const std::string& nodata) {
    const float value = std::strtof(nodata.c_str(), nullptr);
    std::string field;
    auto check = [&] {
        if (field.empty() || field == "@ND@") return false;
        char* end = nullptr;
        const float v = std::strtof(field.c_str(), &end);
        return end != field.c_str() && v == value;
    };
    for (const char c : grid) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (check()) return true;
            field.clear();
        } else {
            field += c;
        }
    }
    return check();
}

struct run_outcome {
    command_status status;
    std::vector<std::string> messages;
    std::string result;  // the output file's bytes, empty when none was written
};

run_outcome run_with(const program_state& opened, engine_options::kind engine,
                     const std::string& output) {
    std::error_code ec;
    std::filesystem::remove(output, ec);
    program_state state = opened;
    state.engine.engine = engine;
    state.engine.threads = engine == engine_options::kind::fast ? 3 : 1;
    scripted_platform ui;
    run_outcome r;
    r.status = run_cone_command(state, ui);
    r.messages = ui.message_texts();
    r.result = bytes_of(output);
    // The result's side files (its .prj, its record of how it was made) go
    // with it.
    std::filesystem::remove(output, ec);
    std::filesystem::remove(output + ".aux.xml", ec);
    std::filesystem::remove(std::filesystem::path(output).replace_extension(".prj"), ec);
    if (r.status != command_status::done && r.messages.empty())
        broken("a run that stops says why in a message");
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmora::fuzzing::scratch_file project("run.prc");
    const std::vector<std::string_view> parts =
        parts_of(std::string_view(reinterpret_cast<const char*>(data), size));
    auto put = [](const std::string& path, std::string_view bytes) {
        velmora::fuzzing::write_file(path, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size());
    };
    const std::string dem_nodata = nodata_drawn(parts[3], 0);
    const std::string source_nodata = nodata_drawn(parts[3], 1);
    put(project.path(), parts[0]);
    auto put_dem = [&](const std::string& nodata) {
        for (const char* ending : {".asc", ".grd"})
            put(project.beside(std::string("dem") + ending), with_nodata(parts[1], nodata));
    };
    put_dem(dem_nodata);
    for (const char* ending : {".asc", ".grd"})
        put(project.beside(std::string("src") + ending), with_nodata(parts[2], source_nodata));

    scripted_platform ui;
    program_state opened;
    if (command_open_chosen(opened, ui, project.path()) != command_status::done) return 0;

    const bool esri = lower_case(opened.parameters.output_file_name).ends_with(".asc");
    const std::string output = project.beside(esri ? "out.asc" : "out.grd");
    opened.parameters.output_file_name = output;
    opened.fields.Name_output_file = output;

    const run_outcome reference = run_with(opened, engine_options::kind::reference, output);
    const run_outcome fast = run_with(opened, engine_options::kind::fast, output);
    if (fast.status != reference.status) broken("both engines end the same way");
    if (fast.messages != reference.messages) broken("both engines show the same messages");
    if (fast.result != reference.result) broken("both engines write the same bytes");
    if (reference.status == command_status::done && reference.result.empty() &&
        reference.messages.empty())
        broken("a run that ends well writes its result");
    if (reference.status == command_status::done && dem_nodata != source_nodata &&
        parts[1].find("NODATA_value @ND@") != std::string_view::npos &&
        !holds_elsewhere(parts[1], dem_nodata)) {
        put_dem(source_nodata);
        const run_outcome shared = run_with(opened, engine_options::kind::reference, output);
        if (shared.status == command_status::done && shared.result != reference.result)
            broken("the DEM's own NODATA empties its cells as the source grid's does");
        put_dem(dem_nodata);
    }
    // Nothing but the inputs stays beside the project: no temporary, no result.
    std::size_t files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(project.path()).parent_path())) {
        (void)entry;
        ++files;
    }
    if (files != 5) broken("a run leaves no temporary behind");
    return 0;
}
