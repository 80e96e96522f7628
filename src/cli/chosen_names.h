#pragma once
#include <string>

namespace velmora::cli {

// A file name from the command line as the window's file dialog hands it
// back, so that the messages naming it read alike: the full path, and for a
// file to be saved a name typed without an ending gets default_extension
// (given with its dot, ".ASC", or without, "grd").
std::string opened_name(const std::string& answer);
std::string saved_name(const std::string& answer, const std::string& default_extension);

}  // namespace velmora::cli
