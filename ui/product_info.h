#pragma once

#include <QtGlobal>

// Texts that name the product. The contact lines and the home page are this
// project's configuration: set them here when the product has its addresses.
namespace zellmar::ui {

inline constexpr const char* kWindowTitle = "Zellmar1.22";
// Translated in the context "About".
inline constexpr const char* kAboutLines[] = {
    QT_TRANSLATE_NOOP("About", "Zellmar1.22，机器执黑必胜"),
    QT_TRANSLATE_NOOP("About", "作者：Zellmar 开发组"),
    QT_TRANSLATE_NOOP("About", "主页：见 README（地址待配置）"),
    QT_TRANSLATE_NOOP("About", "邮箱：见 README（待配置）"),
    QT_TRANSLATE_NOOP("About", "QQ：见 README（待配置）"),
};
// Opened by the about dialog's link; relative to the working directory until
// the product has a web address.
inline constexpr const char* kHomePage = "README.md";

} // namespace zellmar::ui
