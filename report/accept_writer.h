// The baseline that vergla-report --accept writes: every difference of a
// checked run that the rules leave (new and accepted ones alike), so that a
// later check with it finds nothing new. Format: report/baseline_file.h.
#pragma once

#include <string>

#include "report/run_check.h"

std::string Accepted_baseline(const Check_result& check);
