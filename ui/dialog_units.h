#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Dialog layouts are given in dialog units: a quarter of the dialog font's
// average character width across, an eighth of its height down.
namespace zellmar::ui {

struct DialogUnits {
    int cx; // average width of the letters A-Z a-z, rounded
    int cy; // font height
};

DialogUnits dialogUnits(const QFont& font);

// Units to pixels, rounded to the nearest pixel.
QRect dialogRect(DialogUnits u, int x, int y, int width, int height);
QSize dialogSize(DialogUnits u, int width, int height);

// An etched horizontal rule at (x, y) in units, w units wide; two pixels
// high whatever its nominal height.
void placeEtchedLine(QWidget* parent, DialogUnits u, int x, int y, int width);

// The font a dialog template names, at its point size on a 96-dpi screen.
// A family this machine lacks is replaced by a CJK font that is present, so
// that the Chinese texts render.
QFont dialogFont(const QString& family, int points);

} // namespace zellmar::ui
