#include "book/book.h"

// Stand-in until the book loader lands: an empty book.
namespace zellmar {

BookNode* bookRoot = nullptr;
BookNode* bookTrees[9] = {};

void iniqp() {}
BookNode* book_lookup() {
    return nullptr;
}
const BookNode* bookChoice(const BookNode* answers, int) {
    return answers;
}
int tree_size(const BookNode*) {
    return 0;
}

} // namespace zellmar
