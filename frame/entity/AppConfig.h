#pragma once
#include <string>

namespace Korvane::Entity {

// The app's own addresses; all are deployment values.
class AppConfig {
public:
    std::string packageId = "app.korvane.client";
    std::string storeDetailsPrefix = "market://details?id=";
    // Where the desktop program is downloaded; it opens as a web address.
    std::string downloadPage = "https://korvane.app/download";

    // The app's page to update it from: the download page where there is one, else the store's app-details
    // link carrying the package id.
    std::string StoreLink() const { return downloadPage.empty() ? storeDetailsPrefix + packageId : downloadPage; }
};

}  // namespace Korvane::Entity
