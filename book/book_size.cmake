# The length of a book file's expanded text (three characters a move, one a
# bracket), as the loader computes it, in OUT.
function(zellmar_book_text_length file out)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR bytes "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" ",\\1" split "${hex}")
  string(REGEX MATCHALL ",0[ef]" brackets "${split}")
  list(LENGTH brackets count)
  math(EXPR length "3 * ${bytes} - 2 * ${count}")
  set(${out} ${length} PARENT_SCOPE)
endfunction()
