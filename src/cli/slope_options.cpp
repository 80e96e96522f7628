/*
 * Offers two exclusive ways to give the cone slope distribution and resolves them after parsing.
 * CLI11 enforces the pairing of --mean with --sd, while resolve handles a missing choice and
 * parses the range text.
 */
#include "cli/slope_options.h"

#include <exception>
#include <stdexcept>

namespace velmora::cli {

namespace {

// "A:B" as the range of a uniform distribution; an error text when it is not.
std::string range_error(const std::string& text, slope_distribution& d) {
    const std::size_t colon = text.find(':');
    try {
        std::size_t used = 0;
        if (colon == std::string::npos) throw std::invalid_argument(text);
        d.first = std::stod(text.substr(0, colon), &used);
        // stod stops at the first character it cannot use. For "20x:40" it reads 2 characters
        // while the colon is at 3, so the text is refused; an empty half makes stod throw.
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

slope_options::slope_options(CLI::App& sub) {
    CLI::Option* mean = sub.add_option("--mean", normal_->first, "Mean cone slope [degrees]");
    CLI::Option* sd = sub.add_option("--sd", normal_->second, "Standard deviation [degrees]");
    uniform_ = sub.add_option("--range", *range_, "A:B, uniform cone slopes from A to B [degrees]");
    mean->needs(sd)->excludes(uniform_);
    sd->needs(mean)->excludes(uniform_);
}

slope_distribution slope_options::resolve(const CLI::App& sub) const {
    // Testing --mean is enough, because the parser has already refused either of --mean and --sd
    // without the other.
    if (uniform_->count() == 0 && sub.count("--mean") == 0)
        throw CLI::RequiredError("--mean and --sd, or --range,");
    // Works on a copy, so the stored values stay as parsed.
    slope_distribution d = *normal_;
    if (uniform_->count() > 0) {
        const std::string error = range_error(*range_, d);
        if (!error.empty()) throw CLI::ValidationError(error);
    }
    return d;
}

}  // namespace velmora::cli
