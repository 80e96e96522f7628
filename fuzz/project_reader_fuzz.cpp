// Fuzzes the Open command on a project file. When a project opens and also
// passes the checks of Save, saving it, opening what was saved and saving
// again must give the same bytes: what the program writes it reads back
// unchanged. Relative paths are taken from the project's folder, so an input
// whose grid paths name "input.prc" itself passes the file-exists checks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands/program_state.h"
#include "commands/project_commands.h"
#include "platform/scripted_platform.h"
#include "prompts/project_prompts.h"
#include "scratch_file.h"

namespace {

using namespace velmora;
using fuzzing::bytes_of;

[[noreturn]] void broken(const char* promise) {
    std::fprintf(stderr, "velmora fuzz: the project commands broke their promise: %s\n", promise);
    std::abort();
}

// Open as it goes once its dialog has chosen the file.
command_status open_file(program_state& state, scripted_platform& ui, const std::string& path) {
    return command_open_chosen(state, ui, path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmora::fuzzing::scratch_file file("input.prc");
    file.write(data, size);

    scripted_platform ui;
    program_state state;
    command_status opened = open_file(state, ui, file.path());
    if (opened != command_status::done) {
        if (ui.message_texts().empty()) broken("a refused project shown in a message box");
        if (!(state.fields == window_fields{})) broken("a refused project not shown");
        return 0;
    }
    if (!ui.message_texts().empty()) broken("no message for a project that opened");
    if (command_save(state, ui) != command_status::done) return 0;
    const std::string saved = bytes_of(file.path());

    scripted_platform again_ui;
    program_state again;
    if (open_file(again, again_ui, file.path()) != command_status::done)
        broken("a saved project opens again");
    if (command_save(again, again_ui) != command_status::done)
        broken("a reopened project saves again");
    if (bytes_of(file.path()) != saved) broken("saving what was opened gives the same bytes");
    return 0;
}
