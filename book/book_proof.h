#pragma once

#include "book/book_builder.h"

namespace zellmar {

// Whether the book source proves Black's win from the position (Black to
// move): a search proved it or it lies inside a proof; or the move the loaded
// book plays there makes five, or leaves White only replies (the search's
// candidates and the book's own White moves) from each of which the book
// proves the win again. Needs the book compiled from `file` loaded.
bool bookProves(const BookFile& file, const Line& position);

} // namespace zellmar
