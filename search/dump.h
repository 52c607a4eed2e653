#pragma once

#include "search/pn_tree.h"

namespace zellmar {

// Appends text to "5_common_output.txt" in the current directory.
void CommonOutput(const char* text);
// Writes the layers above node (each ancestor with all its children) to the file.
void print_layer_up(PNNode* node);

} // namespace zellmar
