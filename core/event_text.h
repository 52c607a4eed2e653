#pragma once

#include <optional>
#include <string>

#include "core/events.h"

// The text the program shows for an event: what goes to the log (line ends
// included), what replaces the hint, and the box the user confirms. Every
// front end that shows text takes it from here, so the texts and their line
// ends are made in this one place.
namespace zellmar {

struct EventText {
    struct Box {
        std::string text;
        std::string caption;
        bool infoIcon = true;
    };
    std::string log; // empty: nothing for the log
    std::optional<std::string> hint;
    std::optional<Box> box;
};

EventText eventText(const Event& event);

} // namespace zellmar
