#pragma once

#include <QString>

// The texts the engine and the online update show in the window (message
// boxes and their captions, the hint box, the hint label, the status lines)
// in the window's language. They arrive as the engine writes them, in
// Chinese; the catalogue here holds each one's pattern ("%1" for what varies)
// for the translation, so that the engine itself needs no Qt.
namespace zellmar::ui {

// The text translated by the first pattern it matches, the varying parts
// translated in turn (a colour name, a record's source); line ends at the end
// stay. Without a translation loaded, or without a matching pattern, the
// text as it is.
QString reportText(const QString& text);

} // namespace zellmar::ui
