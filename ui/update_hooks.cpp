/*
 * Holds the installed hooks for the whole process; null restores the do-nothing base, so
 * updateHooks() always has a target.
 */
#include "ui/update_hooks.h"

namespace zellmar::ui {

namespace {

UpdateHooks noUpdate;
UpdateHooks* installed = &noUpdate;

} // namespace

void setUpdateHooks(UpdateHooks* hooks) {
    installed = hooks ? hooks : &noUpdate;
}

UpdateHooks& updateHooks() {
    return *installed;
}

} // namespace zellmar::ui
