#include "cli/terminal_text.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "platform/progress_sink.h"

namespace velmora::cli {

namespace {

// Message texts join their lines with CR (the validation list) or end with LF
// (the project reader); a bare CR would send a terminal's cursor back over
// the line, so every kind of line end becomes one LF.
std::string with_line_feeds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The gauge (0 to progress_full) as a whole percentage.
long progress_percent(int position) {
    const int clamped = std::clamp(position, 0, progress_full);
    return std::lround(clamped * 100.0 / progress_full);
}

}  // namespace

std::string terminal_message(const std::string& text, const std::string& title) {
    std::string body = with_line_feeds(text);
    while (!body.empty() && body.back() == '\n') body.pop_back();
    const bool own_title = !title.empty() && title != application_title;
    std::string out;
    if (own_title) {
        out = with_line_feeds(title);
        if (!body.empty()) out += ": ";
    }
    out += body;
    out += '\n';
    return out;
}

std::string progress_line(const std::string& text, int position, double elapsed_seconds,
                          int width) {
    const long percent = progress_percent(position);
    const long seconds = std::max(0L, static_cast<long>(elapsed_seconds));
    std::string clock = std::to_string(seconds / 60) + ":";
    if (seconds % 60 < 10) clock += '0';
    clock += std::to_string(seconds % 60);

    std::string line = text + "  " + std::to_string(percent) + "%  " + clock;
    if (width > 0 && static_cast<int>(line.size()) > width) {
        // Cut before a whole UTF-8 character, never inside one.
        std::size_t cut = static_cast<std::size_t>(width);
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        line.resize(cut);
    }
    return line;
}

std::string progress_step_line(const std::string& text, int position) {
    std::string line = std::to_string(progress_percent(position)) + "\t";
    for (char c : text) line += (c == '\r' || c == '\n') ? ' ' : c;
    line += '\n';
    return line;
}

}  // namespace velmora::cli
