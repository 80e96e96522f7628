#include "cli/cli_app.h"

#include <exception>
#include <new>

#include "cli/exit_codes.h"
#include "cli/subcommand_table.h"

namespace velmora::cli {

namespace {

// The subcommand whose usage explains a parse error: the deepest one given.
const CLI::App& usage_owner(const CLI::App& app) {
    const CLI::App* owner = &app;
    for (const CLI::App* sub : app.get_subcommands()) owner = &usage_owner(*sub);
    return *owner;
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
        return app.exit(e, out, err);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        err << "velmora-cli: " << e.what() << "\n\n" << usage_owner(app).help();
        return exit_usage;
    }
    if (!call.run) {
        err << app.help();
        return exit_usage;
    }

    terminal_platform::settings how;
    how.progress = where.is_terminal && !call.options.quiet;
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
