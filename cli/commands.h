#pragma once

#include "cli/options.h"

namespace zellmar {

int cmdBoard(const Options& o);
int cmdAnalyse(const Options& o);

} // namespace zellmar
