#pragma once
#include "server/entity/NotificationBodyData.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The one argument of "OnNotificationReceived".
struct NotificationSignalData {
    NotificationBodyData notificationBody;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
