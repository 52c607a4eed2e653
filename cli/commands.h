#pragma once

#include <string>

#include "book/book.h"
#include "cli/options.h"

namespace zellmar {

int cmdBoard(const Options& o, Reporter& report);
int cmdAnalyse(const Options& o, Reporter& report);
int cmdWincheck(const Options& o, Reporter& report);
int cmdSolve(const Options& o, Reporter& report);
int cmdMove(const Options& o, Reporter& report);
int cmdPlay(const Options& o, Reporter& report);
int cmdMatch(const Options& o, Reporter& report);
int cmdBench(const Options& o, Reporter& report);
int cmdProve(const Options& o, Reporter& report);
int cmdVct(const Options& o, Reporter& report);
int cmdBook(const Options& o, Reporter& report);
int cmdBookCompile(const Options& o, Reporter& report);
int cmdBookDecompile(const Options& o, Reporter& report);
int cmdBookSolve(const Options& o, Reporter& report);
int cmdBookBuild(const Options& o, Reporter& report);
int cmdBookVerify(const Options& o, Reporter& report);
int cmdBookPlayout(const Options& o, Reporter& report);

// Builds the book: the built-in one, or the one of --book or --source, once
// it has passed the checks; `sourceText` keeps a source's text. False after
// printing the error.
bool loadBook(const Options& o, Book& book, std::string& sourceText, Reporter& report);

} // namespace zellmar
