/*
 * Maps each engine kind to its name and back: any kind but Classic is named "strong", and an
 * unknown name gives none.
 */
#include "engine/engine_kind.h"

namespace zellmar {

const char* engineKindName(EngineKind kind) {
    return kind == EngineKind::Classic ? "classic" : "strong";
}

std::optional<EngineKind> engineKindNamed(std::string_view name) {
    for (const EngineKind kind : {EngineKind::Strong, EngineKind::Classic})
        if (name == engineKindName(kind)) return kind;
    return std::nullopt;
}

} // namespace zellmar
