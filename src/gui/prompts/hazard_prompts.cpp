/*
 * Gathers the inputs of a hazard map through a chain of input boxes and file dialogs, then writes
 * two results one after the other. Text answers go through the parsing helpers, which give back
 * nothing when a text cannot be read, and end up in a frequency_request. The path that request
 * writes to becomes the input of the hazard_request. The computing starts after the last dialog,
 * so a cancel on the way leaves no output behind.
 */
#include "prompts/hazard_prompts.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "commands/frequency_command.h"
#include "commands/hazard_command.h"
#include "commands/project_commands.h"
#include "platform/file_dialogs.h"

namespace velmora {

namespace {

constexpr const char* classes_filter =
    "GeoTIFF (*.tif)|*.TIF|File (*.asc)|*.ASC|All files (*.*)|*.*";
constexpr const char* matrix_filter = "CSV (*.csv)|*.CSV|All files (*.*)|*.*";

void refuse(platform& ui, const std::string& text) {
    ui.show_message(text, message_icon::critical, application_title);
}

// "33 2" a normal slope (mean, standard deviation), "30:36" a uniform one.
std::optional<slope_distribution> slopes_of(const std::string& text) {
    slope_distribution d;
    std::istringstream in(text);
    // The colon decides the form: "30:36" gives first 30 and second 36 as a uniform range, while
    // "33 2" gives 33 and 2 and keeps the shape a new slope_distribution starts with.
    if (text.find(':') != std::string::npos) {
        char colon = 0;
        if (!(in >> d.first >> colon >> d.second) || colon != ':') return std::nullopt;
        d.shape = slope_distribution::kind::uniform;
    } else if (!(in >> d.first >> d.second)) {
        return std::nullopt;
    }
    // A further word refuses the whole text, so "33 2 5" is not taken for "33 2"; trailing blanks
    // do no harm.
    std::string rest;
    if (in >> rest) return std::nullopt;
    return d;
}

// Splits at commas and wants one number in a field: "30,300" gives 30 and 300, "30,,300" fails on
// the empty field and "30 40,300" on the second word. An empty text gives an empty list, not a
// refusal, and the ascending order is not checked here.
std::optional<std::vector<double>> energies_of(const std::string& text) {
    std::vector<double> energies;
    std::istringstream in(text);
    std::string field;
    while (std::getline(in, field, ',')) {
        std::istringstream number(field);
        double e = 0;
        std::string rest;
        if (!(number >> e) || (number >> rest)) return std::nullopt;
        energies.push_back(e);
    }
    return energies;
}

// Keeps folder and extension and changes the stem: "classes.tif" becomes "classes_frequency.tif".
std::string frequency_path_beside(const std::string& classes) {
    const std::filesystem::path p(classes);
    std::filesystem::path f = p;
    f.replace_filename(p.stem().string() + "_frequency" + p.extension().string());
    return f.string();
}

}  // namespace

std::optional<std::string> hazard_prompts(program_state& state, platform& ui) {
    frequency_request frequency;
    const auto rate = ui.input_box("Release rate (blocks a year from each source cell)",
                                   application_title, "0.001");
    if (!rate) return std::nullopt;
    std::istringstream rate_text(*rate);
    if (!(rate_text >> frequency.rate)) {
        refuse(ui, "Release rate " + *rate + ": give blocks a year, above 0");
        return std::nullopt;
    }
    const auto slopes =
        ui.input_box("Cone slope [degrees]: mean and standard deviation (33 2), or a range (30:36)",
                     application_title, "33 2");
    if (!slopes) return std::nullopt;
    const auto distribution = slopes_of(*slopes);
    if (!distribution) {
        refuse(ui, "Cone slope " + *slopes + ": give the mean and the standard deviation, or A:B");
        return std::nullopt;
    }
    frequency.slopes = *distribution;
    const auto thresholds =
        ui.input_box("Energy thresholds [kJ], ascending", application_title, "30,300");
    if (!thresholds) return std::nullopt;
    const auto energies = energies_of(*thresholds);
    if (!energies) {
        refuse(ui, "Energy thresholds " + *thresholds + ": give kJ separated by commas");
        return std::nullopt;
    }
    frequency.energies = *energies;

    hazard_request hazard;
    std::string title;
    // Cancel keeps the default matrix.
    if (!ask_file_name(ui, hazard.matrix, title, open_mode, matrix_filter, "csv",
                       "Hazard matrix (Cancel: the Swiss staircase)"))
        hazard.matrix.clear();
    if (!ask_file_name(ui, hazard.output, title, save_mode, classes_filter, "tif",
                       "Save hazard classes"))
        return std::nullopt;

    // Both requests carry the same path, so the second step is pointed at the grid the first one
    // writes.
    frequency.output = frequency_path_beside(hazard.output);
    hazard.frequency = frequency.output;
    // The order matters, as the first failure skips the rest: the classes need the frequencies on
    // disk. Nothing here removes the frequency files when the classes fail.
    if (!show_outcome(ui, frequency_request_refusal(frequency)) || !validate_state(state, ui) ||
        !show_outcome(ui, project_passage_frequency(state, frequency, ui)) ||
        !show_outcome(ui, hazard_classes_file(hazard, ui)))
        return std::nullopt;
    return hazard.output;
}

}  // namespace velmora
