#pragma once

#include <string>

#include "book/book.h"
#include "cli/options.h"

namespace zellmar {

int cmdBoard(const Options& o);
int cmdAnalyse(const Options& o);
int cmdWincheck(const Options& o);
int cmdSolve(const Options& o);
int cmdMove(const Options& o);
int cmdPlay(const Options& o);
int cmdMatch(const Options& o);
int cmdBench(const Options& o);
int cmdProve(const Options& o);
int cmdVct(const Options& o);
int cmdBook(const Options& o);
int cmdBookCompile(const Options& o);
int cmdBookDecompile(const Options& o);
int cmdBookSolve(const Options& o);
int cmdBookBuild(const Options& o);
int cmdBookVerify(const Options& o);

// Builds the book: the built-in one, or the one of --book or --source, once
// it has passed the checks; `sourceText` keeps a source's text. False after
// printing the error.
bool loadBook(const Options& o, Book& book, std::string& sourceText);

} // namespace zellmar
