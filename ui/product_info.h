#pragma once

// Texts that name the product. The contact lines and the home page are this
// project's configuration: set them here when the product has its addresses.
namespace zellmar::ui {

inline constexpr const char* kWindowTitle = "Zellmar1.22";
inline constexpr const char* kAboutLines[] = {
    "Zellmar1.22，机器执黑必胜", "作者：Zellmar 开发组",    "主页：见 README（地址待配置）",
    "邮箱：见 README（待配置）", "QQ：见 README（待配置）",
};
// Opened by the about dialog's link; relative to the working directory until
// the product has a web address.
inline constexpr const char* kHomePage = "README.md";

} // namespace zellmar::ui
