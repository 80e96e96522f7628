// velmora-cli probability ANGLEMAP OUTPUT (--mean M --sd S | --range A:B):
// the probability of reach of every cell of a reach-angle map, for a cone
// slope drawn from a normal or a uniform distribution.

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "cli/subcommand.h"
#include "commands/probability_command.h"

namespace velmora::cli {

namespace {

// "A:B" as the range of a uniform distribution; an error text when it is not.
std::string range_error(const std::string& text, slope_distribution& d) {
    const std::size_t colon = text.find(':');
    try {
        std::size_t used = 0;
        if (colon == std::string::npos) throw std::invalid_argument(text);
        d.first = std::stod(text.substr(0, colon), &used);
        if (used != colon) throw std::invalid_argument(text);
        const std::string second = text.substr(colon + 1);
        d.second = std::stod(second, &used);
        if (used != second.size()) throw std::invalid_argument(text);
    } catch (const std::exception&) {
        return "--range " + text + ": give the slopes as A:B, in degrees";
    }
    d.shape = slope_distribution::kind::uniform;
    return "";
}

}  // namespace

void add_probability_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "probability",
        "Write to OUTPUT for every cell of a reach-angle map the probability that a cone slope "
        "drawn from the given distribution reaches it");
    auto angles = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    auto d = std::make_shared<slope_distribution>();
    auto range = std::make_shared<std::string>();
    sub->add_option("ANGLEMAP", *angles, "Reach-angle map (velmora-cli angles)")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_option("OUTPUT", *output,
                    "Grid file to write; .asc gives ESRI, any other ending Surfer")
        ->required();
    CLI::Option* mean = sub->add_option("--mean", d->first, "Mean cone slope [degrees]");
    CLI::Option* sd = sub->add_option("--sd", d->second, "Standard deviation [degrees]");
    CLI::Option* uniform =
        sub->add_option("--range", *range, "A:B, uniform cone slopes from A to B [degrees]");
    mean->needs(sd)->excludes(uniform);
    sd->needs(mean)->excludes(uniform);
    add_quiet_option(*sub, call.options);
    sub->callback([&call, sub, angles, output, d, range, uniform] {
        if (uniform->count() == 0 && sub->count("--mean") == 0)
            throw CLI::RequiredError("--mean and --sd, or --range,");
        if (uniform->count() > 0) {
            const std::string error = range_error(*range, *d);
            if (!error.empty()) throw CLI::ValidationError(error);
        }
        call.run = [angles, output, d](program_state&, terminal_platform& ui) {
            return reach_probability_command(ui, *angles, *output, *d);
        };
    });
}

}  // namespace velmora::cli
