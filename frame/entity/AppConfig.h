#pragma once
#include <string>

namespace Korvane::Entity {

// The app's own addresses; both are deployment values.
class AppConfig {
public:
    std::string packageId = "app.korvane.client";
    std::string storeDetailsPrefix = "market://details?id=";

    // The app's page in the store: the store's app-details link carrying the package id.
    std::string StoreLink() const { return storeDetailsPrefix + packageId; }
};

}  // namespace Korvane::Entity
