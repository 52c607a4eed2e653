#pragma once

#include <string>
#include <string_view>

// Addresses on the update server, relative to its base address; the paths
// are what deployed servers serve and stay as they are.
namespace zellmar {

constexpr std::string_view kManifestPath = "/soft/kota/KOTA_UPDATA.txt";
constexpr std::string_view kDownloadPath = "/soft/kota/kota.exe";
// The release signature of the executable at kDownloadPath.
constexpr std::string_view kSignaturePath = "/soft/kota/kota.exe.sig";
constexpr std::string_view kProductPagePath = "/soft/kota/kota.htm";
// Named in the failure line of a check.
constexpr std::string_view kUpdatePath = "/kota/update";

inline std::string onServer(const std::string& server, std::string_view path) {
    return server + std::string(path);
}

} // namespace zellmar
