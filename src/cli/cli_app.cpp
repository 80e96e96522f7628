#include "cli/cli_app.h"

#include <exception>
#include <new>

#include "cli/exit_codes.h"
#include "cli/subcommand_table.h"

namespace velmora::cli {

namespace {

// The help of the subcommand a parse error belongs to (the deepest one
// given), its usage line naming the whole command: "velmora-cli run ...".
std::string usage_text(const CLI::App& app, const std::string& parents = {}) {
    for (const CLI::App* sub : app.get_subcommands()) {
        const std::string prefix =
            parents.empty() ? app.get_name() : parents + " " + app.get_name();
        return usage_text(*sub, prefix);
    }
    return app.help(parents);
}

// Whether the command line named anything beside its options: a
// positional argument of the app or of a subcommand given, or an argument
// left over. A help request among such names is wrong usage, not help: a
// file name that starts with a dash ("-hazard.asc") would otherwise read as
// "-h" and end the run with nothing written and exit status 0.
bool names_given(const CLI::App& app) {
    if (app.remaining_size(false) > 0) return true;
    for (const CLI::Option* option : app.get_options())
        if (option->get_positional() && option->count() > 0) return true;
    for (const CLI::App* sub : app.get_subcommands())
        if (names_given(*sub)) return true;
    return false;
}

int help_or_usage(CLI::App& app, const CLI::Error& help, std::ostream& out, std::ostream& err) {
    if (!names_given(app)) return app.exit(help, out, err);
    err << "velmora-cli: a help request takes no file names; put -- before a name that starts "
           "with a dash\n\n"
        << usage_text(app);
    return exit_usage;
}

}  // namespace

int run_cli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
            terminal where) {
    CLI::App app("Rockfall reach maps by the cone method, without the window.", "velmora-cli");
    app.set_version_flag("--version", std::string("velmora-cli ") + VELMORA_VERSION);
    app.require_subcommand(1);
    invocation call;
    for (subcommand_adder add : subcommand_table()) add(app, call);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return help_or_usage(app, e, out, err);
    } catch (const CLI::CallForAllHelp& e) {
        return help_or_usage(app, e, out, err);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        err << "velmora-cli: " << e.what() << "\n\n" << usage_text(app);
        return exit_usage;
    }
    if (!call.run) {
        err << app.help();
        return exit_usage;
    }

    terminal_platform::settings how;
    how.progress = where.is_terminal && !call.options.quiet;
    how.progress_lines = call.options.progress == "lines";
    how.width = where.width;
    terminal_platform ui(err, how);
    program_state state;
    state.engine = engine_of(call.options);
    // The commands catch their own failures; this is the last guard so that
    // nothing escapes as an abnormal end.
    try {
        return exit_code_of(call.run(state, ui));
    } catch (const std::bad_alloc&) {
        ui.show_message("Not enough memory!", message_icon::critical);
    } catch (const std::exception& e) {
        ui.show_message(e.what(), message_icon::critical);
    }
    return exit_failed;
}

}  // namespace velmora::cli
