#pragma once

#include "cli/options.h"

namespace zellmar {

int cmdBoard(const Options& o);
int cmdAnalyse(const Options& o);
int cmdBook(const Options& o);
int cmdBookCompile(const Options& o);
int cmdBookDecompile(const Options& o);

} // namespace zellmar
