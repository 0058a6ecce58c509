/*
 * Builds the testers' overlay: its own camera and canvas with a strip of debug labels, a tools
 * menu, a problem report form and two popups. The UserReportPanel component is the centre of it.
 * Build creates it first, then the helpers store their controls in its public pointers and route
 * clicks to its methods through its life guard. Everything starts hidden, at several levels: the
 * main canvas is disabled, the menu is inactive and each popup has a disabled canvas of its own.
 * BuildHiddenSwitch is separate and puts an invisible button on a page that the caller chooses.
 */
#include "scenes/TesterToolsOverlay.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/media/GeneratedArt.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/SceneLayout.h"
#include "telemetry/delivery/AppVersionTextSetter.h"
#include "telemetry/delivery/DeactivateObjectIfIsLiveBuild.h"
#include "telemetry/delivery/EnableUserReports.h"
#include "telemetry/delivery/LogTimeAndGameIdSetter.h"
#include "telemetry/delivery/Logger.h"
#include "telemetry/delivery/UserReportPanel.h"
#include "telemetry/delivery/VersionSetter.h"

namespace Korvane::Scenes {
namespace {

using Engine::PanelStyle;
using Engine::Vector2;
using L = SceneLayout;

// The small size is for the strip and the version line, the larger one for field labels, inputs
// and the offline toggle.
constexpr float SmallSize = 32;
constexpr float LabelSize = 38;

// Leaves the click to the caller. The label is dark on the light style only; every other style
// gets paper-coloured text.
Engine::Button& AddButton(Engine::GameObject& parent, const char* name, const char* label, Vector2 anchor,
                          Vector2 size, Vector2 position, PanelStyle style = PanelStyle::ButtonPrimary) {
    Engine::GameObject& o = L::Place(parent, name, anchor, size, position);
    auto& image = L::AddImage(o, Engine::GeneratedArt::Panel(style));
    auto& button = o.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    const Engine::Color ink = style == PanelStyle::ButtonLight ? L::Ink : L::Paper;
    L::AddText(L::Fill(o, "Label", 8), label, L::ButtonSize * 0.8f, ink, true);
    return button;
}

// A popup of its own canvas: a dimmed backdrop that takes every touch and a centred window.
Engine::GameObject& AddPopup(Engine::GameObject& parent, const char* name, Vector2 windowSize, Engine::Canvas*& canvas) {
    // Hands back two things: the canvas through the pointer, which shows or hides the popup, and
    // the window as the result, which is where callers put their content.
    Engine::GameObject& o = L::Fill(parent, name);
    canvas = &o.AddComponent<Engine::Canvas>();
    // Hides the popup by switching off its drawing. The objects stay active, unlike the tools
    // menu, which is deactivated as a whole.
    canvas->SetEnabled(false);
    // Without a sprite the image is a plain rectangle. It is left as a raycast target, and that is
    // how it stops touches from reaching what lies below.
    L::AddImage(o, nullptr, L::Dim);
    Engine::GameObject& window = L::Place(o, "Window", {0.5f, 0.5f}, windowSize);
    L::AddImage(window, Engine::GeneratedArt::Panel(PanelStyle::Panel));
    return window;
}

// The multiLine flag decides three things here: the text starts at the top instead of the middle,
// it wraps, and it may have 1000 characters instead of 120.
Engine::InputField& AddInput(Engine::GameObject& parent, const char* name, const char* placeholder, Vector2 anchor,
                             Vector2 size, Vector2 position, bool multiLine) {
    Engine::GameObject& o = L::Place(parent, name, anchor, size, position);
    auto& image = L::AddImage(o, Engine::GeneratedArt::Panel(PanelStyle::Field));
    auto& input = o.AddComponent<Engine::InputField>();
    input.SetTargetGraphic(&image);
    const auto alignment = multiLine ? Engine::TextAnchor::UpperLeft : Engine::TextAnchor::MiddleLeft;
    // The hint and the typed text share the inset of 24 and the alignment, so the first letter
    // appears where the hint stood.
    auto& hint = L::AddText(L::Fill(o, "Placeholder", 24), placeholder, LabelSize, L::Muted, false, alignment);
    auto& text = L::AddText(L::Fill(o, "Text", 24), "", LabelSize, L::Ink, false, alignment);
    text.SetWrap(multiLine);
    input.SetTextComponent(&text);
    input.SetPlaceholder(&hint);
    input.SetCharacterLimit(multiLine ? 1000 : 120);
    return input;
}

void BuildLabels(Engine::GameObject& panel) {
    // A thin strip at the very top edge, over the dashboard's header.
    Engine::GameObject& strip = L::Place(panel, "DebugLabels", {0.5f, 1}, {1080, 56});
    // The strip and its labels all let touches through, so the header under them can still be
    // used.
    L::AddImage(strip, nullptr, L::Dim).SetRaycastTarget(false);
    Engine::GameObject& version = L::Place(strip, "VersionLabel", {0, 0.5f}, {300, 50}, {20, 0});
    L::AddText(version, "", SmallSize, L::Paper, true, Engine::TextAnchor::MiddleLeft).SetRaycastTarget(false);
    // The text starts empty, and the setter sits on the same object as the text it belongs to. The
    // time label below is made the same way.
    version.AddComponent<Utils::VersionSetter>();
    Engine::GameObject& time = L::Place(strip, "TimeAndIds", {1, 0.5f}, {700, 50}, {-20, 0});
    L::AddText(time, "", SmallSize, L::Paper, false, Engine::TextAnchor::MiddleRight).SetRaycastTarget(false);
    time.AddComponent<Utils::LogTimeAndGameIdSetter>();
    Engine::GameObject& badge = L::Place(strip, "DevelopmentBuild", {0.5f, 0.5f}, {200, 50});
    L::AddText(badge, "DEV", SmallSize, L::Paper, true).SetRaycastTarget(false);
    badge.AddComponent<DeactivateObjectIfIsLiveBuild>();
}

// Fills the panel's pointers for the tools button, the menu, the toggle and the server switches.
// The click handlers capture the panel by reference, so each goes through its guard.
void BuildTools(Engine::GameObject& panel, UserReportPanel& tools) {
    // On the right edge, in the middle third: clear of the dashboard's header and section bar.
    auto& toolsButton = AddButton(panel, "ToolsButton", "Tools", {1, 0.5f}, {220, 100}, {-20, 520},
                                  PanelStyle::ButtonSecondary);
    toolsButton.SetInteractable(false);  // until the settings switch reveals the tools
    toolsButton.OnClick().Subscribe(tools.Life().Guard([&tools](const Engine::Unit&) { tools.ToggleTools(); }));
    tools.toolsButton = &toolsButton;

    // The height holds six rows of 106 below a margin of 20: the report button, the toggle and
    // four servers reach 656 of 680.
    Engine::GameObject& menu = L::Place(panel, "ToolsMenu", {1, 0.5f}, {340, 680}, {-20, 100});
    L::AddImage(menu, Engine::GeneratedArt::Panel(PanelStyle::PanelDark));
    menu.SetActive(false);
    tools.toolsMenu = &menu;
    constexpr Vector2 size{300, 96};
    float y = -20;
    // Returns the current row position and moves y down by one row, 96 for the control and 10 for
    // the gap. The report button gets -20 and the toggle -126, and y is then -232. Call it exactly
    // once per row.
    auto next = [&y] {
        const float at = y;
        y -= 106;
        return Vector2{0, at};
    };
    auto& report = AddButton(menu, "UserReportButton", "Report", {0.5f, 1}, size, next());
    report.OnClick().Subscribe(tools.Life().Guard([&tools](const Engine::Unit&) { tools.CreateUserReport(); }));
    tools.UserReportButton = &report;

    Engine::GameObject& toggleObject = L::Place(menu, "SimulateNoConnection", {0.5f, 1}, size, next());
    // The whole row is the target graphic, so a tap on the label switches the toggle as well as
    // one on the box.
    auto& toggleImage = L::AddImage(toggleObject, Engine::GeneratedArt::Panel(PanelStyle::ButtonLight));
    auto& toggle = toggleObject.AddComponent<Engine::Toggle>();
    toggle.SetTargetGraphic(&toggleImage);
    Engine::GameObject& box = L::Place(toggleObject, "Box", {0, 0.5f}, {56, 56}, {20, 0});
    L::AddImage(box, Engine::GeneratedArt::Panel(PanelStyle::Field));
    Engine::GameObject& mark = L::Place(box, "Checkmark", {0.5f, 0.5f}, {36, 36});
    toggle.SetCheckmark(&L::AddImage(mark, Engine::GeneratedArt::Panel(PanelStyle::Circle), L::Ink));
    // The box ends at 76 from the left. The label is 210 wide and ends 10 before the right edge of
    // the 300 wide row, so it starts at 80.
    Engine::GameObject& toggleLabel = L::Place(toggleObject, "Label", {1, 0.5f}, {210, 90}, {-10, 0});
    L::AddText(toggleLabel, "Offline", LabelSize, L::Ink, true, Engine::TextAnchor::MiddleLeft);
    tools.simulateNoConnectionToggle = &toggle;

    // Uses y directly instead of next(), because this block is four rows high and nothing follows
    // it. It covers -232 to -656.
    Engine::GameObject& servers = L::Place(menu, "Servers", {0.5f, 1}, {300, 4 * 106}, {0, y});
    // Names and switches are paired by index. Another server needs an entry in both arrays, a
    // higher loop limit and more height for this block and the menu.
    const char* names[] = {"Dev", "Test", "Stg", "Prod"};
    // Every lambda has a type of its own, so std::function is what lets them share one array.
    const std::function<void(UserReportPanel&)> switches[] = {
        [](UserReportPanel& p) { p.SwitchToDevServer(); }, [](UserReportPanel& p) { p.SwitchToTestServer(); },
        [](UserReportPanel& p) { p.SwitchToStgServer(); }, [](UserReportPanel& p) { p.SwitchToProdServer(); }};
    for (int i = 0; i < 4; ++i) {
        auto& button = AddButton(servers, (std::string(names[i]) + "Server").c_str(), names[i], {0.5f, 1}, size,
                                 {0, -106.f * float(i)}, PanelStyle::ButtonLight);
        // The switch function is copied into the handler, because the array and the loop index are
        // gone when the button is tapped.
        button.OnClick().Subscribe(
            tools.Life().Guard([&tools, fn = switches[i]](const Engine::Unit&) { fn(tools); }));
        // The list holds the buttons' objects and not the button components, in the order Dev,
        // Test, Stg, Prod.
        tools.switchServerButtons.push_back(&button.Object());
    }
    // Covers the server buttons while a switch is not allowed.
    Engine::GameObject& blocker = L::Fill(servers, "SwitchServerBlocker");
    // Added after the buttons, so it lies over them and takes their touches. It starts active, so
    // the servers stay covered until the blocker is deactivated.
    L::AddImage(blocker, nullptr, L::Dim);
    tools.switchServerBlocker = &blocker;
}

// Lays out a 980 wide window. The screenshot takes 50 to 410 from the left and the category and
// summary column 430 to 930. Below them the description field runs from 930 to 1170 and the
// buttons from 1200 to 1330, measured from the top.
void BuildForm(Engine::GameObject& panel, UserReportPanel& tools) {
    Engine::GameObject& window = AddPopup(panel, "UserReportForm", {980, 1380}, tools.UserReportForm);
    Engine::GameObject& title = L::Place(window, "Title", {0.5f, 1}, {880, 90}, {0, -40});
    L::AddText(title, "Report a problem", L::TitleSize, L::Ink, true);
    Engine::GameObject& version = L::Place(window, "AppVersion", {0.5f, 1}, {880, 50}, {0, -130});
    L::AddText(version, "", SmallSize, L::Muted);
    version.AddComponent<AppVersionTextSetter>();

    // The screenshot, whole and centred in its frame.
    Engine::GameObject& frame = L::Place(window, "Thumbnail", {0, 1}, {360, 640}, {50, -200});
    L::AddImage(frame, Engine::GeneratedArt::Panel(PanelStyle::Field));
    Engine::GameObject& picture = L::Fill(frame, "Picture", 12);
    // No texture is set here; the panel gets the pointer to fill it. The inset of 12 leaves 336 x
    // 616 inside the frame.
    tools.ThumbnailViewer = &picture.AddComponent<Engine::RawImage>();

    Engine::GameObject& categoryLabel = L::Place(window, "CategoryLabel", {1, 1}, {500, 56}, {-50, -200});
    L::AddText(categoryLabel, "Category", LabelSize, L::Muted, true, Engine::TextAnchor::MiddleLeft);
    Engine::GameObject& categoryObject = L::Place(window, "Category", {1, 1}, {500, 100}, {-50, -260});
    auto& categoryImage = L::AddImage(categoryObject, Engine::GeneratedArt::Panel(PanelStyle::Field));
    auto& category = categoryObject.AddComponent<Engine::Dropdown>();
    category.SetTargetGraphic(&categoryImage);
    // The caption starts empty, as a dropdown writes the text of the chosen option into it.
    category.SetCaptionText(&L::AddText(L::Fill(categoryObject, "Caption", 24), "", LabelSize, L::Ink, false,
                                        Engine::TextAnchor::MiddleLeft));
    category.SetItemHeight(90);
    category.SetListColors(L::Paper, L::Paper, Engine::Color::FromBytes(0xE4, 0xE2, 0xF5), L::Ink);
    // The position in this list is the option's value: Bug is 0 and Other is 3. Reordering the
    // names changes what a value means.
    category.AddOptions({"Bug", "Display", "Performance", "Other"});
    tools.CategoryDropdown = &category;

    Engine::GameObject& summaryLabel = L::Place(window, "SummaryLabel", {1, 1}, {500, 56}, {-50, -400});
    L::AddText(summaryLabel, "Summary", LabelSize, L::Muted, true, Engine::TextAnchor::MiddleLeft);
    // A single line of up to 120 characters, while the description below allows 1000.
    tools.SummaryInput = &AddInput(window, "Summary", "In a few words", {1, 1}, {500, 100}, {-50, -460}, false);

    Engine::GameObject& descriptionLabel = L::Place(window, "DescriptionLabel", {0.5f, 1}, {880, 56}, {0, -870});
    L::AddText(descriptionLabel, "What happened?", LabelSize, L::Muted, true, Engine::TextAnchor::MiddleLeft);
    tools.DescriptionInput =
        &AddInput(window, "Description", "Steps, what you saw, what you expected", {0.5f, 1}, {880, 240}, {0, -930}, true);

    // The two buttons are 400 wide with centres at -220 and 220, which leaves 40 between them.
    auto& cancel = AddButton(window, "Cancel", "Cancel", {0.5f, 0}, {400, 130}, {-220, 50}, PanelStyle::ButtonLight);
    cancel.OnClick().Subscribe(tools.Life().Guard([&tools](const Engine::Unit&) { tools.CancelUserReport(); }));
    auto& send = AddButton(window, "Send", "Send", {0.5f, 0}, {400, 130}, {220, 50});
    send.OnClick().Subscribe(tools.Life().Guard([&tools](const Engine::Unit&) { tools.SubmitUserReport(); }));
}

// Runs after the form is built, so both popups come later in the panel's child order and draw over
// it.
void BuildPopups(Engine::GameObject& panel, UserReportPanel& tools) {
    Engine::GameObject& sending = AddPopup(panel, "SubmittingPopup", {820, 440}, tools.SubmittingPopup);
    Engine::GameObject& sendingTitle = L::Place(sending, "Title", {0.5f, 1}, {740, 90}, {0, -60});
    L::AddText(sendingTitle, "Sending the report", L::TitleSize, L::Ink, true);
    Engine::GameObject& progress = L::Place(sending, "Progress", {0.5f, 0}, {740, 120}, {0, 80});
    // Shows 0% until the panel writes to it. This is the only text in the popups whose pointer is
    // handed over; the other texts are fixed.
    tools.ProgressText = &L::AddText(progress, "0%", L::TitleSize * 1.3f, L::Ink, true);

    Engine::GameObject& error = AddPopup(panel, "ErrorPopup", {820, 440}, tools.ErrorPopup);
    Engine::GameObject& errorTitle = L::Place(error, "Title", {0.5f, 1}, {740, 90}, {0, -60});
    L::AddText(errorTitle, "Report not sent", L::TitleSize, L::Ink, true);
    Engine::GameObject& errorText = L::Place(error, "Message", {0.5f, 0}, {740, 180}, {0, 60});
    L::AddText(errorText, "The report service did not take it. Please try again later.", L::BodySize, L::Muted);
}

}  // namespace

// Puts the overlay under the given root and returns the panel, so the caller can go on working
// with the tools.
UserReportPanel& TesterToolsOverlay::Build(Engine::GameObject& root) {
    Engine::GameObject& object = root.CreateChild(ObjectName);
    object.AddComponent<Engine::Camera>().SetDepth(CameraDepth);
    Engine::GameObject& canvasObject = object.CreateChild("UICanvas", Engine::TransformKind::Rect);
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.SetSortingOrder(40);
    auto& scaler = canvasObject.AddComponent<Engine::CanvasScaler>();
    scaler.SetMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    // A match of 0 scales by width only. A screen 540 wide gets scale 0.5 whatever its height, so
    // 540 x 1200 pixels become a canvas of 1080 x 2400 units.
    scaler.SetMatchWidthOrHeight(0);
    auto& raycaster = canvasObject.AddComponent<Engine::GraphicRaycaster>();
    // Hidden until the settings page's switch reveals the tools.
    canvas.SetEnabled(false);
    // Disabled together with the canvas, so that the hidden overlay does not take touches meant
    // for the screens below.
    raycaster.SetEnabled(false);

    Engine::GameObject& panelObject = L::Fill(canvasObject, "UserReportPanel");
    // Must exist before the helpers run, since they write their controls into it and capture it in
    // their handlers.
    auto& tools = panelObject.AddComponent<UserReportPanel>();
    tools.IsHotkeyEnabled = true;
    tools.SendEventsToAnalytics = false;
    auto& logger = panelObject.AddComponent<Logger>();
    // Limits the logger to problems; ordinary messages are not in the set.
    logger.logTypes = {Engine::LogType::Error, Engine::LogType::Assert, Engine::LogType::Warning,
                       Engine::LogType::Exception};

    // The order of these calls is the drawing order: the menu lies over the labels, the form over
    // the menu and the popups over the form.
    BuildLabels(panelObject);
    BuildTools(panelObject, tools);
    BuildForm(panelObject, tools);
    BuildPopups(panelObject, tools);
    return tools;
}

Delivery::Settings::EnableUserReports& TesterToolsOverlay::BuildHiddenSwitch(Engine::GameObject& page,
                                                                            Engine::Vector2 anchor, Engine::Vector2 size,
                                                                            Engine::Vector2 position) {
    Engine::GameObject& o = L::Place(page, "TesterSwitch", anchor, size, position);
    // Invisible, yet it takes the taps.
    auto& image = L::AddImage(o, nullptr, Engine::Color(1, 1, 1, 0));
    // The button needs the image above as something to hit, as the object has no other graphic.
    auto& button = o.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    // Without a transition the button shows no change when pressed, so a tap does not give the
    // switch away.
    button.SetTransition(Engine::Selectable::Transition::None);
    auto& enable = o.AddComponent<Delivery::Settings::EnableUserReports>();
    // The component is given its button, and no click is subscribed here. The caller gets the
    // component back to finish the setup.
    enable.button = &button;
    return enable;
}

}  // namespace Korvane::Scenes
