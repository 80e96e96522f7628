#pragma once
#include <string>
#include <vector>

#include "tools/reach_validation.h"

namespace velmora {

// The table of a validation as CSV, one row per slope under the header
// "slope,tp,fp,fn,tn,hit_rate,false_alarm_rate,tss,blocks_reached"; rates
// with six decimals; blocks_reached empty unless the events were points.
std::string validation_csv(const validation_summary& s, bool points);

// The summary for people, one finding per line.
std::vector<std::string> validation_summary_lines(const validation_summary& s, bool points);

// Cone slopes from A up to B by STEP [degrees], B included when the steps
// land on it (to a millionth of a step). False, with the reason in error,
// when the text is not "A:B:STEP", the slopes leave (0, 90], B lies below A or
// STEP is not positive.
[[nodiscard]] bool parse_slope_list(const std::string& text, std::vector<double>& slopes,
                                    std::string& error);

}  // namespace velmora
