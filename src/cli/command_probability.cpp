// velmora-cli probability ANGLEMAP OUTPUT (--mean M --sd S | --range A:B):
// the probability of reach of every cell of a reach-angle map, for a cone
// slope drawn from a normal or a uniform distribution.

#include <memory>
#include <string>

#include "cli/slope_options.h"
#include "cli/subcommand.h"
#include "commands/probability_command.h"

namespace velmora::cli {

void add_probability_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "probability",
        "Write to OUTPUT for every cell of a reach-angle map the probability that a cone slope "
        "drawn from the given distribution reaches it");
    auto angles = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    sub->add_option("ANGLEMAP", *angles, "Reach-angle map (velmora-cli angles)")
        ->required()
        ->check(CLI::ExistingFile);
    sub->add_option("OUTPUT", *output,
                    "Grid file to write; .asc gives ESRI, any other ending Surfer")
        ->required();
    auto slopes = std::make_shared<slope_options>(*sub);
    add_quiet_option(*sub, call.options);
    sub->callback([&call, sub, angles, output, slopes] {
        auto d = std::make_shared<slope_distribution>(slopes->resolve(*sub));
        call.run = [angles, output, d](program_state&, terminal_platform& ui) {
            return show_ending(ui, reach_probability_file(*angles, *output, *d, ui));
        };
    });
}

}  // namespace velmora::cli
