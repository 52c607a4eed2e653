#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "update/release_signature.h"
#include "update/update_state.h"
#include "update/update_window.h"

// Download of a new build next to the running executable and the start of it.
namespace zellmar {

// The word that starts the new instance's arguments; the old path follows.
constexpr std::string_view kHandoverWord = "update";
// The download lands under the new path plus this until its identity is checked.
constexpr std::string_view kPartialSuffix = ".download";

// Successive upgrades alternate between two names: the character before a
// four-character extension (or at the end of a name without one) turns '1'
// into '2' and '2' into '1'; any other character gets a '1' after it.
// "kota.exe" -> "kota1.exe" -> "kota2.exe" -> "kota1.exe"; "zellmar" -> "zellmar1".
std::string newExecutablePath(const std::string& ownPath);

// Downloads the new executable (at most the size rule's 1,048,576 bytes),
// checks it is the build the manifest announced and that its release
// signature verifies against `releaseKey`, notes the hand-over and starts it
// with the arguments "update <own path>". Without a key nothing is
// downloaded. On any failure: a message box, the product page in the
// browser. Either way it ends by posting the Exit command.
void AutoUpgrade(UpdateState& update, UpdateWindow& window,
                 const std::optional<PublicKey>& releaseKey);

} // namespace zellmar
