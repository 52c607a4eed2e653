#pragma once

#include "search/pn_tree.h"

// A trace of the proof-number tree for finding faults of the search, written
// where a consistency check fails.
namespace zellmar {

// Appends text to "5_common_output.txt" in the current directory.
void appendToDumpFile(const char* text);
// Writes the layers above node (each ancestor with all its children) to the file.
void dumpLayersAbove(const PNNode* node);

} // namespace zellmar
