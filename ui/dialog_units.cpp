/*
 * Converts dialog-template coordinates to pixels using the metrics of the dialog's font, and picks
 * that font. dialogUnits measures the font once, and dialogRect, dialogSize and placeEtchedLine
 * scale every position with the result. The font from dialogFont therefore has to be set on the
 * dialog before dialogUnits measures it.
 */
#include "ui/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QStringList>

namespace zellmar::ui {

namespace {

constexpr int kDialogDpi = 96;
constexpr int kPointsPerInch = 72;
constexpr int kEtchedLinePixels = 2;

// The bitmap-hinted face first: at 12 pixels its metrics are those of the
// classic Chinese dialog font (6 x 12 base units).
constexpr const char* kCjkSubstitutes[] = {"WenQuanYi Zen Hei Sharp", "WenQuanYi Zen Hei",
                                           "Noto Sans CJK SC", "Droid Sans Fallback"};

// Rounds value * numerator / denominator half up, for non-negative values: 5 units with cx 6 over
// 4 give (60 + 4) / 8 = 8 pixels, 7.5 rounded up.
int roundedMulDiv(int value, int numerator, int denominator) {
    return (2 * value * numerator + denominator) / (2 * denominator);
}

} // namespace

DialogUnits dialogUnits(const QFont& font) {
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters are averaged, and adding 26 (half of 52) rounds the result: a width of 312
    // gives (312 + 26) / 52 = 6.
    return {(width + 26) / 52, fm.height()};
}

QRect dialogRect(DialogUnits u, int x, int y, int width, int height) {
    return {roundedMulDiv(x, u.cx, 4), roundedMulDiv(y, u.cy, 8), roundedMulDiv(width, u.cx, 4),
            roundedMulDiv(height, u.cy, 8)};
}

QSize dialogSize(DialogUnits u, int width, int height) {
    return {roundedMulDiv(width, u.cx, 4), roundedMulDiv(height, u.cy, 8)};
}

void placeEtchedLine(QWidget* parent, DialogUnits u, int x, int y, int width) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    QRect r = dialogRect(u, x, y, width, 1);
    // The height is pinned to two pixels because a one-unit height scaled by cy / 8 would change
    // with the font.
    r.setHeight(kEtchedLinePixels);
    line->setGeometry(r);
}

QFont dialogFont(const QString& family, int points) {
    const QStringList present = QFontDatabase::families();
    QString chosen = family;
    if (!present.contains(family)) {
        chosen.clear();
        for (const char* candidate : kCjkSubstitutes) {
            if (present.contains(QString::fromUtf8(candidate))) {
                chosen = QString::fromUtf8(candidate);
                break;
            }
        }
    }
    // When neither the family nor any substitute is present, chosen is empty and the default QFont
    // is used, still at the computed pixel size.
    QFont font = chosen.isEmpty() ? QFont() : QFont(chosen);
    // Eight points at 96 dpi give (1536 + 72) / 144 = 11 pixels, the 10.67 rounded.
    font.setPixelSize(roundedMulDiv(points, kDialogDpi, kPointsPerInch));
    return font;
}

} // namespace zellmar::ui
