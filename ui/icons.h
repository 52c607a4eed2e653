#pragma once

#include <QIcon>
#include <QPixmap>

#include <cstdint>

// The program's own pictures, drawn in code: the window icon and the 15 x 15
// images of the toolbar buttons.
namespace zellmar::ui {

constexpr int kToolImageSize = 15;

QIcon programIcon();

// The image of the toolbar button of a command; an empty image for others.
QPixmap toolbarImage(int32_t commandId);

} // namespace zellmar::ui
