// velmora-cli cutoff INPUT OUTPUT --below T --value V: Tools > "Cut off
// file", with the file names the window asks for in its dialogs, T the
// answer to "Value cut off" and V to "New value".

#include <memory>
#include <string>

#include "cli/chosen_names.h"
#include "cli/subcommand.h"
#include "commands/cutoff_command.h"
#include "tools/number_prompt.h"

namespace velmora::cli {

namespace {

struct cutoff_arguments {
    std::string input;
    std::string output;
    std::string below;
    std::string value;
    bool keep_nodata = false;
};

// The prompts' own rule: a decimal number within single precision. The window
// asks again; the batch tool says why it stops.
CLI::Validator prompt_number() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (single_number_of(text)) return {};
            return "'" + text + "' is not a decimal number within single precision";
        },
        "NUMBER");
}

}  // namespace

void add_cutoff_subcommand(CLI::App& app, invocation& call) {
    CLI::App* sub = app.add_subcommand(
        "cutoff", "Cut off file: replace every value below a threshold by another value");
    auto args = std::make_shared<cutoff_arguments>();
    sub->add_option("INPUT", args->input, "Grid file to read (*.grd, *.asc)")->required();
    sub->add_option("OUTPUT", args->output,
                    "Grid file to write; .asc gives ESRI, any other ending Surfer")
        ->required();
    sub->add_option("--below", args->below, "Threshold: values below it are replaced")
        ->required()
        ->check(prompt_number());
    sub->add_option("--value", args->value, "Value that replaces them")
        ->required()
        ->check(prompt_number());
    sub->add_flag("--keep-nodata", args->keep_nodata,
                  "Leave NODATA cells empty instead of replacing them too");
    add_quiet_option(*sub, call.options);
    sub->callback([&call, args] {
        call.run = [args](program_state&, terminal_platform& ui) {
            cutoff_options options;
            options.below = *single_number_of(args->below);
            options.value = *single_number_of(args->value);
            options.keep_nodata = args->keep_nodata;
            return show_ending(ui, cutoff_file(opened_name(args->input),
                                               saved_name(args->output, "grd"), options, ui));
        };
    });
}

}  // namespace velmora::cli
