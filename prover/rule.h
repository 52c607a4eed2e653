#pragma once

// The rule a solver plays by. Free style: five or more in a row wins, for
// both colours. The renju restrictions on Black would need a wider line
// window (overlines are told from fives one cell further out), so the rule
// is chosen when a board is made and every table follows from it.
namespace zellmar::prover {

enum class Rule { Freestyle };

} // namespace zellmar::prover
