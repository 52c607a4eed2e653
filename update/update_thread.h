#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "update/release_signature.h"
#include "update/update_state.h"
#include "update/update_window.h"

// The update thread: once a day (and whenever the Update command asks) it
// fetches the manifest, keeps what it announces, shows the bounty in the hint
// label and, when another version or build is out, hands over to it.
namespace zellmar {

constexpr size_t kManifestBufferSize = 10240;
constexpr size_t kUpdateThreadStack = 1024 * 1024;

enum CheckState : int { kCheckFailed = -1, kCheckUndecided = 0, kCheckDecided = 1 };

// What the thread owns.
struct UpdateThreadState {
    std::string manifestUrl;
    int checkState = kCheckUndecided;
    std::unique_ptr<char[]> manifest; // kManifestBufferSize bytes, null when unavailable
    size_t manifestLength = 0;
    std::optional<PublicKey> releaseKey; // what downloads must be signed with
};

// Builds the manifest address from the update server, takes the built-in
// release key and allocates the manifest buffer; a failed allocation raises an error box and leaves
// the thread without a buffer, so every fetch fails.
UpdateThreadState makeUpdateThreadState(const UpdateState& update);

// One cycle of the thread, without its pause: decide whether to fetch, fetch,
// compare, and refresh the hint label.
void updateCycle(UpdateState& update, UpdateThreadState& state, UpdateWindow& window);

// The bounty sentence and the product page into the hint label, or, when a
// new build cannot be installed where the program is, the sentence that sends
// the user to the product page for it. Painting calls it too.
void ShowFundHint(const UpdateState& update, UpdateWindow& window);

// What the update thread works on; both must live as long as the process.
struct UpdateThreadTargets {
    UpdateState& update;
    UpdateWindow& window;
};

// The thread's body: cycles a second apart for the life of the process.
// `targets` is an UpdateThreadTargets made with new, which the thread takes.
void* ToolThreadFunc(void* targets);

// Starts ToolThreadFunc, detached, with a 1 MiB stack; false if it could not.
bool startUpdateThread(UpdateState& update, UpdateWindow& window);

// The start-up steps of the update subsystem, after the single-instance check
// and the hand-over: the persisted record, the own executable's path, size
// rule and build identity, and the update thread. False when the executable
// is unfit (its line is on stderr); the caller then ends the process with
// status 1 in its own way.
bool startUpdateSubsystem(UpdateState& update, UpdateWindow& window);

} // namespace zellmar
