#pragma once

#include <string>

// One way to tell whether an instance runs: it listens on a local socket of
// a known name (QLocalServer). The window's single-instance mechanism decides
// the name; the hand-over polls it through instanceListening.
namespace zellmar {

// True when something accepts connections on the local socket `name`.
bool instanceListening(const std::string& name);

} // namespace zellmar
