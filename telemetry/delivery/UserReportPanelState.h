/*
 * Names the stages that decide which report controls are enabled.
 */
#pragma once

namespace Korvane {

enum class UserReportPanelState { Idle = 0, CreatingUserReport = 1, ShowingForm = 2, SubmittingForm = 3 };

}  // namespace Korvane
