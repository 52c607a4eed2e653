#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Which engine makes the computer's moves: the strong one (the prover's
// threat-space search before the classic ladder) or the classic move policy
// alone. The names are those of --engine, the protocol's INFO engine and the
// settings file.
namespace zellmar {

enum class EngineKind : uint8_t { Strong, Classic };

const char* engineKindName(EngineKind kind);
// The engine of a name, none for a name it is not.
std::optional<EngineKind> engineKindNamed(std::string_view name);

} // namespace zellmar
