/*
 * Records how a result was made and later compares those records with a project. One table,
 * run_parameters, describes each run parameter: its key, its wording, when it matters, and how it
 * is read and set. Writing records, restoring parameters from them and warning about differences
 * all walk this table, so they agree on keys and text forms. Input files are handled beside it, by
 * name and SHA-256, with project_inputs linking the recorded role to the matching path.
 */
#include "project/provenance.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>

#include "grids/number_text.h"
#include "platform/file_checksum.h"
#include "platform/file_dialogs.h"

namespace velmora {

namespace {

bool energies(const project_parameters& p) { return p.method == 2; }
bool velocities_or_energies(const project_parameters& p) { return p.method == 2 || p.method == 3; }

// One run parameter: its key, how a sentence names it and its value, when
// it shapes a result, and how it is read from and put into the parameters.
struct run_parameter {
    const char* key;
    const char* phrase;  // "a cone slope of": the value follows
    // Turns the recorded text into the words of a warning, so it must also cope with text this
    // program would not write.
    std::function<std::string(const std::string&)> shown;
    // Decides whether the parameter is recorded for a run and whether a difference is worth a
    // warning.
    std::function<bool(const project_parameters&)> shapes;
    // Gives the recorded form. Warnings compare this text for equality, so changing a format makes
    // older records look different.
    std::function<std::string(const project_parameters&)> text;
    std::function<void(project_parameters&, double)> put;
};

// The lambda keeps only the pointer, so the unit must outlive it; the string literals in the table
// do.
std::function<std::string(const std::string&)> with_unit(const char* unit) {
    return [unit](const std::string& v) { return v + unit; };
}

// The words stand at the positions of the parameter's numeric values: with "maximum" and "mean",
// the text "1" is shown as "mean".
std::function<std::string(const std::string&)> as_words(std::initializer_list<const char*> words) {
    // Copied into a vector because the array behind an initializer_list is gone by the time the
    // lambda runs.
    std::vector<const char*> list(words);
    return [list](const std::string& v) {
        int index = -1;
        const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), index);
        // Text that is not entirely a number, or that lies outside the list, is returned
        // unchanged: with two words, "7" and "1x" are shown as they stand.
        if (error != std::errc() || end != v.data() + v.size() || index < 0 ||
            index >= static_cast<int>(list.size()))
            return v;
        return std::string(list[static_cast<std::size_t>(index)]);
    };
}

// The table is built once, on the first call. Its order is the order of the records and of the
// warnings, and a row added here takes part in both as well as in restoring parameters.
const std::vector<run_parameter>& run_parameters() {
    auto always = [](const project_parameters&) { return true; };
    static const std::vector<run_parameter> table = {
        {"CONE_SLOPE", "a cone slope of", with_unit("\u00b0"), always,
         [](const project_parameters& p) { return short_form(p.cone_angle); },
         [](project_parameters& p, double v) { p.cone_angle = v; }},
        {"OUTPUT_TYPE", "the output type",
         as_words({"reach", "count", "energy", "velocity", "cone envelope"}), always,
         [](const project_parameters& p) { return std::to_string(p.method); },
         [](project_parameters& p, double v) { p.method = static_cast<std::int32_t>(v); }},
        {"VALUE_METHOD", "the value method", as_words({"maximum", "mean"}), velocities_or_energies,
         [](const project_parameters& p) { return std::to_string(p.value_method); },
         [](project_parameters& p, double v) { p.value_method = static_cast<std::int32_t>(v); }},
        {"SOURCE_CELLS", "the source cells", as_words({"border", "all"}), always,
         [](const project_parameters& p) { return std::to_string(p.use_all_values); },
         [](project_parameters& p, double v) { p.use_all_values = static_cast<std::int32_t>(v); }},
        {"DIRECTION_LIMIT", "the direction limit",
         as_words({"none", "one direction", "each source cell's direction"}), always,
         [](const project_parameters& p) { return std::to_string(p.angle_option); },
         [](project_parameters& p, double v) { p.angle_option = static_cast<std::int32_t>(v); }},
        {"DIRECTION", "a direction of", with_unit("\u00b0"),
         [](const project_parameters& p) { return p.angle_option == 1; },
         [](const project_parameters& p) { return short_form(p.direction_angle); },
         [](project_parameters& p, double v) { p.direction_angle = v; }},
        {"DIRECTION_RANGE", "a direction range of", with_unit("\u00b0"),
         [](const project_parameters& p) { return p.angle_option != 0; },
         [](const project_parameters& p) { return short_form(p.range_direction); },
         [](project_parameters& p, double v) { p.range_direction = v; }},
        {"SPEED_FACTOR", "a speed factor of", with_unit(""), velocities_or_energies,
         [](const project_parameters& p) { return short_form(p.speed_factor); },
         [](project_parameters& p, double v) { p.speed_factor = v; }},
        {"BLOCK_MASS", "a block mass of", with_unit(" kg"), energies,
         [](const project_parameters& p) { return short_form(p.mean_block_mass); },
         [](project_parameters& p, double v) { p.mean_block_mass = v; }},
        {"LINE_OF_SIGHT", "the line of sight", as_words({"off", "on"}), always,
         [](const project_parameters& p) { return std::to_string(p.line_of_sight == 1 ? 1 : 0); },
         [](project_parameters& p, double v) { p.line_of_sight = static_cast<std::int32_t>(v); }},
        {"LINE_OF_SIGHT_TOLERANCE", "a line of sight tolerance of", with_unit(" m"),
         [](const project_parameters& p) { return p.line_of_sight == 1; },
         [](const project_parameters& p) { return short_form(p.line_of_sight_tolerance); },
         [](project_parameters& p, double v) { p.line_of_sight_tolerance = v; }},
    };
    return table;
}

// The time in UTC with a closing Z, independent of the machine's time zone. With a four-digit year
// the text takes 20 characters and its terminator, which fits the buffer.
std::string utc_now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The roles of the project's inputs, as recorded and as a sentence names them.
struct project_input {
    const char* role;
    const char* name;
    // A pointer to member lets one table both read the path from a project and fill it in another.
    std::string project_parameters::*path;
};
constexpr project_input project_inputs[] = {
    {"DEM", "the DEM", &project_parameters::dem_file_name},
    {"SOURCES", "the source grid", &project_parameters::source_file_name},
};

}  // namespace

// Puts the general records first, then the given parameters, then three records for each input. An
// input with the role DEM yields INPUT.DEM.NAME, INPUT.DEM.BYTES and INPUT.DEM.SHA256.
grid_metadata provenance_records(const std::string& command, const grid_metadata& parameters,
                                 const std::vector<provenance_input>& inputs) {
    grid_metadata records = {{"VERSION", std::string("VELMORA ") + VELMORA_VERSION},
                             {"MADE_UTC", utc_now()},
                             {"COMMAND", command}};
    records.insert(records.end(), parameters.begin(), parameters.end());
    for (const provenance_input& in : inputs) {
        const std::string lead = "INPUT." + in.role + ".";
        // With an error code file_size does not throw, so a missing file still gets its records,
        // with "unknown" as its size.
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(in.path, ec);
        std::string digest = in.sha256;
        std::string error;
        // A digest supplied by the caller is used as it is and saves reading the file again. When
        // the file has to be hashed and that fails, the word "unreadable" takes the digest's
        // place.
        if (digest.empty() && !sha256_of_file(in.path, digest, error)) digest = "unreadable";
        records.push_back({lead + "NAME", file_name_of(in.path)});
        records.push_back({lead + "BYTES", ec ? std::string("unknown") : std::to_string(bytes)});
        records.push_back({lead + "SHA256", digest});
    }
    return records;
}

// Only parameters that influence the result are recorded. For method 0 without a direction limit
// or line of sight these are CONE_SLOPE, OUTPUT_TYPE, SOURCE_CELLS, DIRECTION_LIMIT and
// LINE_OF_SIGHT.
grid_metadata run_parameter_records(const project_parameters& p) {
    grid_metadata records;
    for (const run_parameter& r : run_parameters())
        if (r.shapes(p)) records.push_back({r.key, r.text(p)});
    return records;
}

// Leaves out the slope, the output type and the velocity and energy parameters, which keeps the
// source cells, the direction limits and the line of sight. The filter names what to drop, so a
// new row in the table appears here unless it is added to the list.
grid_metadata cone_path_parameter_records(const project_parameters& p) {
    grid_metadata records;
    for (const metadata_item& item : run_parameter_records(p))
        if (item.key != "CONE_SLOPE" && item.key != "OUTPUT_TYPE" && item.key != "VALUE_METHOD" &&
            item.key != "SPEED_FACTOR" && item.key != "BLOCK_MASS")
            records.push_back(item);
    return records;
}

// The floor comes from the caller because it is not one of the project's parameters; the rest
// matches the cone path records.
grid_metadata angle_map_parameter_records(const project_parameters& p, double floor) {
    grid_metadata records = {{"ANGLE_FLOOR", short_form(floor)}};
    for (metadata_item& item : cone_path_parameter_records(p)) records.push_back(std::move(item));
    return records;
}

// Covers the keys that provenance_records adds itself; the run parameters passed to it are not
// among them.
bool is_provenance_key(const std::string& key) {
    return key == "VERSION" || key == "MADE_UTC" || key == "COMMAND" || key.starts_with("INPUT.");
}

// The whole text must be a number, without blanks or a leading plus sign. The value counts only
// when true is returned: "12x" gives false yet leaves 12 in it.
bool read_record_number(const std::string& text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The first match wins when a key occurs twice. The pointer leads into records, so it is valid
// only while they live unchanged; nullptr means that the key is absent.
const std::string* record_value(const grid_metadata& records, const std::string& key) {
    for (const metadata_item& item : records)
        if (item.key == key) return &item.value;
    return nullptr;
}

// Works on its own copy of base. A parameter whose record is absent or not a number keeps the
// value base has, so records holding only some of the keys can still be used.
project_parameters parameters_from_records(const grid_metadata& records, project_parameters base) {
    for (const run_parameter& r : run_parameters()) {
        const std::string* value = record_value(records, r.key);
        double number = 0;
        if (value != nullptr && read_record_number(*value, number)) r.put(base, number);
    }
    for (const project_input& in : project_inputs) {
        const std::string* name = record_value(records, std::string("INPUT.") + in.role + ".NAME");
        // Records hold an input's file name without its folder, so the name only fills an empty
        // path and does not replace a fuller one.
        if (name != nullptr && (base.*in.path).empty()) base.*in.path = *name;
    }
    return base;
}

// Yields one warning for each parameter that differs and at most one for each input. An empty list
// can also mean that there was nothing to compare.
std::vector<std::string> stale_record_warnings(const grid_metadata& records,
                                               const project_parameters& now,
                                               const std::string& result_name) {
    std::vector<std::string> warnings;
    const std::string* command = record_value(records, "COMMAND");
    // Only records made by the "run" command are compared with the project; with another command,
    // or none recorded, the list stays empty.
    if (command == nullptr || *command != "run") return warnings;
    const std::string lead = result_name + ": this result was made with ";
    for (const run_parameter& r : run_parameters()) {
        const std::string* made = record_value(records, r.key);
        // A parameter the project does not use now is passed over: after a change from velocity to
        // reach, the output type is reported but the speed factor is not.
        if (made == nullptr || !r.shapes(now)) continue;
        const std::string says = r.text(now);
        // Both sides come from the same text form, so equality needs no tolerance. A recorded "33"
        // against a current "35" ends in "a cone slope of 33°; the project now says 35°".
        if (*made == says) continue;
        warnings.push_back(lead + r.phrase + " " + r.shown(*made) + "; the project now says " +
                           r.shown(says));
    }
    for (const project_input& in : project_inputs) {
        const std::string key = std::string("INPUT.") + in.role + ".";
        const std::string* name = record_value(records, key + "NAME");
        const std::string* digest = record_value(records, key + "SHA256");
        const std::string& path = now.*in.path;
        if (name == nullptr || path.empty()) continue;
        // Names are compared without their folders, so a grid that was merely moved gives no
        // warning here.
        if (*name != file_name_of(path)) {
            warnings.push_back(result_name + ": this result was made from " + in.name + " " +
                               *name + "; the project now names " + file_name_of(path));
            // A different file would nearly always differ in its digest too, and the same input
            // would be reported twice.
            continue;
        }
        std::string current;
        std::string error;
        // The recorded digest is tested first because hashing reads the whole file. A file that
        // cannot be read now gives no warning, since nothing shows that it changed.
        if (digest != nullptr && sha256_of_file(path, current, error) && current != *digest)
            warnings.push_back(result_name + ": " + in.name + " " + *name +
                               " has changed since this result was made (its SHA-256 is not the "
                               "one recorded)");
    }
    return warnings;
}

}  // namespace velmora
