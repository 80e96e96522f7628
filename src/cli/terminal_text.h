#pragma once
#include <string>

namespace velmora::cli {

// What a message box becomes on standard error: the text, preceded by the
// box's own title and ": " when it has one (the application's title is no
// title of its own), with every CR LF, lone CR or LF as one line feed and one
// line feed at the end. A box with a title and no text writes the title alone.
std::string terminal_message(const std::string& text, const std::string& title);

// The self-updating progress line: the status text, the gauge as a whole
// percentage of 32000 and the time since the command started as m:ss, cut to
// width characters (no cut when width is 0 or less).
std::string progress_line(const std::string& text, int position, double elapsed_seconds, int width);

// One progress step for a program that drives the batch tool (--progress=lines):
// the whole percentage, a tab, the status text with any line end as a space,
// and a line feed, so that a reader splits the error stream into steps and
// messages by line alone.
std::string progress_step_line(const std::string& text, int position);

}  // namespace velmora::cli
