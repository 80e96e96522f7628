#pragma once
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "engine/slope_distribution.h"

namespace velmora::cli {

// --mean M --sd S | --range A:B, the distribution of the cone slope.
class slope_options {
  public:
    slope_options(CLI::App& sub);
    // Fills the distribution from what was given; throws CLI11's errors
    // (wrong usage) when neither form or an unreadable range was given.
    slope_distribution resolve(const CLI::App& sub) const;

  private:
    std::shared_ptr<slope_distribution> normal_ = std::make_shared<slope_distribution>();
    std::shared_ptr<std::string> range_ = std::make_shared<std::string>();
    CLI::Option* uniform_ = nullptr;
};

}  // namespace velmora::cli
