#pragma once

// The choices of the new-game dialog kept from one run to the next: who
// moves first, the forbidden-move rule, the engine, the search width and the
// time-out.
// They live in the user's settings file, ~/.config/zellmar/zellmar.conf
// (the one the update also uses), under their own group "newGame".
namespace zellmar {
class Engine;
}

namespace zellmar::ui {

// Takes the stored choices into the engine's choices for the next game, its
// engine, width and time-out. A missing or unusable value leaves its field
// as it is, so a damaged settings file cannot start a game out of range.
void loadNewGameChoices(Engine& engine);

// Stores the engine's choices for the next game, its engine, width and time-out.
void saveNewGameChoices(const Engine& engine);

} // namespace zellmar::ui
