/*
 * Builds the winner's and the eliminated player's end screens as two roots of the given scene.
 * Each builder gets a view and a content object from a scaffold, then stacks animated parts from
 * top to bottom by their offset from the middle. The helpers write straight into the view's fields
 * through references, so texts, images and links can be reached later without searching the scene.
 * What the caller needs besides the views, such as the link and share components, is gathered in
 * one Parts value.
 */
#include "scenes/GameEndScreens.h"

#include "contest/delivery/GameEliminatedView.h"
#include "contest/delivery/GameWonView.h"
#include "engine/media/GeneratedArt.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "frame/delivery/device/ShareNatively.h"
#include "frame/delivery/views/AnimatedViewFade.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "home/delivery/UrlButton.h"
#include "scenes/SceneLayout.h"

namespace Korvane::Scenes {

namespace {
using Engine::GameObject;
using Engine::Vector2;
using L = SceneLayout;

constexpr Engine::Color Backdrop = Engine::Color::FromBytes(0x3B, 0x2E, 0x9E);
constexpr Engine::Color Accent = Engine::Color::FromBytes(0xFF, 0xDC, 0x3E);
constexpr Vector2 Centre{0.5f, 0.5f};

// The fade is registered with the view in the order of the calls. Children placed inside the part
// need no fade of their own, because the CanvasGroup sits on the part around them.
GameObject& AnimatedPart(Delivery::Views::AnimatedView& view, GameObject& parent, const char* name, Vector2 size,
                         Vector2 position) {
    GameObject& part = L::Place(parent, name, Centre, size, position);
    part.AddComponent<Engine::CanvasGroup>();
    view.animatedElements.emplace_back(&part.AddComponent<Delivery::Views::AnimatedViewFade>());
    return part;
}

// Pass `label` when the caller has to change the caption later; it receives the address of the
// text component. With the default null the caption can't be reached through this call.
Engine::Button& AddButton(GameObject& object, Engine::PanelStyle style, const char* text, Engine::Color ink,
                          Engine::Text** label = nullptr) {
    auto& image = L::AddImage(object, Engine::GeneratedArt::Panel(style));
    auto& button = object.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    auto& labelText = L::AddText(L::Fill(object, "Label", 12), text, L::ButtonSize, ink, true);
    labelText.SetAutoSize(true, 28);
    if (label) *label = &labelText;
    return button;
}

// Both parameters are references to pointers, so the view's own fields are set here. The
// foreground starts without a sprite and keeps the aspect ratio of the one it is given. Neither
// image takes touches.
void AddBackground(GameObject& content, Engine::Image*& background, Engine::Image*& foreground) {
    background = &L::AddImage(L::Fill(content, "Background"), nullptr, Backdrop);
    background->SetRaycastTarget(false);
    foreground = &L::AddImage(L::Fill(content, "Foreground"), nullptr);
    foreground->SetPreserveAspect(true);
    foreground->SetRaycastTarget(false);
}

// Two numbers side by side: the matches played and the victories.
void AddScore(Delivery::Views::AnimatedView& view, GameObject& content, float y, Engine::Text*& matches,
              Engine::Text*& victories) {
    GameObject& score = AnimatedPart(view, content, "Score", {940, 220}, {0, y});
    // Holds the addresses of the caller's two pointers, so a new box needs one more entry and an
    // output parameter, and the spacing below has to be worked out again.
    const std::pair<const char*, Engine::Text**> boxes[] = {{"MATCHES", &matches}, {"VICTORIES", &victories}};
    // Centre of the first box. With a width of 440 the boxes cover -460 to -20 and 20 to 460, so
    // the pair takes 920 of the part's 940 units.
    float x = -240;
    // The pair is copied, but `text` still points to the caller's pointer, so the assignment
    // through it reaches the view's field.
    for (auto [title, text] : boxes) {
        GameObject& box = L::Place(score, title, Centre, {440, 220}, {x, 0});
        L::AddImage(box, Engine::GeneratedArt::Panel(Engine::PanelStyle::PanelDark)).SetRaycastTarget(false);
        // The heading hangs 20 units below the top edge, while the value stands 20 above the
        // bottom edge.
        L::AddText(L::Place(box, "Title", {0.5f, 1}, {400, 60}, {0, -20}), title, 36, L::Paper.WithAlpha(0.8f), true);
        *text = &L::AddText(L::Place(box, "Value", {0.5f, 0}, {400, 120}, {0, 20}), "0", 96, Accent, true);
        // One box width of 440 plus a gap of 40.
        x += 480;
    }
}

// Fills the view's link and also returns the component, so the view and the caller work on the
// same UrlButton.
Delivery::General::UrlButton& AddMoreInfo(Delivery::Views::AnimatedView& view, GameObject& content, float y,
                                          Delivery::Game::EndScreenParts::MoreInfoLink& link) {
    GameObject& part = AnimatedPart(view, content, "MoreInfo", {620, 130}, {0, y});
    // The button is a child that fills the animated part. The link refers to this child, so
    // switching it on or off leaves the part with the fade as it is.
    GameObject& button = L::Fill(part, "MoreInfoButton");
    AddButton(button, Engine::PanelStyle::ButtonLight, "MORE ABOUT THE PRIZE", L::Ink);
    auto& url = button.AddComponent<Delivery::General::UrlButton>();
    link.object = &button;
    // This address and the next point into the UrlButton, so they are valid only while that
    // component lives.
    link.url = &url.url;
    link.onOpeningUrl = &url.OnOpeningUrl();
    return url;
}

void BuildWon(Engine::Scene& scene, float cameraDepth, GameEndScreens::Parts& parts) {
    GameObject& object = scene.CreateRoot(GameEndScreens::WonViewName);
    Delivery::Views::ViewScaffold<Delivery::Game::GameWonView> scaffold(object, L::StoryboardConfiguration(),
                                                                        cameraDepth);
    auto& view = scaffold.GetView();
    GameObject& content = scaffold.Content();
    AddBackground(content, view.backgroundImage, view.foregroundImage);

    // The rows are spaced by hand: the title covers 645 to 795, the prize 385 to 625 and the date
    // 315 to 385. When a height changes, check the offsets of its neighbours too.
    GameObject& title = AnimatedPart(view, content, "Title", {940, 150}, {0, 720});
    L::AddText(title, "YOU WON!", 130, Accent, true);
    GameObject& prize = AnimatedPart(view, content, "Prize", {940, 240}, {0, 505});
    L::AddImage(prize, Engine::GeneratedArt::Panel(Engine::PanelStyle::Panel)).SetRaycastTarget(false);
    Engine::Text& prizeText = L::AddText(L::Fill(prize, "Text", 24), "", 70, L::Ink, true);
    prizeText.SetWrap(true);
    prizeText.SetAutoSize(true, 36);
    // The view keeps a list of prize texts; this screen adds one entry.
    view.prizeText.push_back(&prizeText);
    GameObject& date = AnimatedPart(view, content, "DateLocation", {940, 70}, {0, 350});
    view.vipDateLocation = &L::AddText(date, "", 40, L::Paper.WithAlpha(0.85f));

    AddScore(view, content, 170, view.matches, view.victories);

    GameObject& instructions = AnimatedPart(view, content, "ClaimInstructions", {900, 230}, {0, -100});
    view.vipClaimInstructions = &L::AddText(instructions, "", 40, L::Paper);
    view.vipClaimInstructions->SetWrap(true);
    view.vipClaimInstructions->SetAutoSize(true, 24);

    parts.wonMoreInfo = &AddMoreInfo(view, content, -300, view.moreInfoButton);

    GameObject& share = AnimatedPart(view, content, "Share", {620, 130}, {0, -460});
    auto& shareButton = AddButton(share, Engine::PanelStyle::ButtonSecondary, "SHARE", L::Paper);
    auto& winShare = share.AddComponent<Delivery::ShareNatively>();
    winShare.shareMessage = GameEndScreens::WinShareMessage;
    // The handler holds an ObjectRef instead of a raw pointer and looks the component up at each
    // tap, so a tap after the component is gone does nothing.
    shareButton.OnClick().Subscribe([shareRef = Engine::ObjectRef<Delivery::ShareNatively>(&winShare)] {
        if (Delivery::ShareNatively* target = shareRef.Get()) target->Share();
    });
    // The view and the parts get the same component, so a message changed through one is seen
    // through the other.
    view.winShareText = &winShare;
    parts.winShare = &winShare;

    // The continue button alone (public contest), or beside the claim button (private contest); the fill-form
    // button takes the whole row.
    GameObject& buttons = AnimatedPart(view, content, "Buttons", {940, 150}, {0, -660});
    // Two buttons of 460 and the spacing of 20 fill the row's 940 units exactly. Their offsets of
    // -240 and 240 give the same arrangement, 480 apart.
    auto& row = buttons.AddComponent<Engine::HorizontalLayoutGroup>();
    row.SetSpacing(20);
    row.SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    row.SetChildForceExpand(false, false);
    GameObject& continueObject = L::Place(buttons, "ContinueButton", Centre, {460, 150}, {-240, 0});
    // Also stores the caption's text in the view, so the wording can change; the other two buttons
    // of the row keep theirs out of reach.
    view.continueButton =
        &AddButton(continueObject, Engine::PanelStyle::ButtonLight, "CONTINUE", L::Ink, &view.continueButtonText);
    GameObject& claimObject = L::Place(buttons, "ClaimedPrizeButton", Centre, {460, 150}, {240, 0});
    view.claimedPrizeButton = &AddButton(claimObject, Engine::PanelStyle::ButtonPrimary, "CLAIM NOW", L::Paper);
    GameObject& fillForm = L::Place(buttons, "ContinueWithFillForm", Centre, {700, 150});
    view.continueButtonForPrivateGameWithFillForm =
        &AddButton(fillForm, Engine::PanelStyle::ButtonPrimary, "CONTINUE", L::Paper);
    // Starts inactive because it can't share the row: all three buttons would need 460 + 460 + 700
    // + 40 = 1660 units. Code that shows it has to hide the other two.
    fillForm.SetActive(false);
    // Built last, once the pointers are set. The inactive fill-form button is included, so the
    // list needs no change when that button is shown.
    view.tappableButtons = {view.continueButton, view.claimedPrizeButton,
                            view.continueButtonForPrivateGameWithFillForm, &shareButton};
    parts.won = &view;
}

// Follows the steps of BuildWon with fewer parts, and sets just the two eliminated fields of
// `parts`.
void BuildEliminated(Engine::Scene& scene, float cameraDepth, GameEndScreens::Parts& parts) {
    GameObject& object = scene.CreateRoot(GameEndScreens::EliminatedViewName);
    Delivery::Views::ViewScaffold<Delivery::Game::GameEliminatedView> scaffold(object, L::StoryboardConfiguration(),
                                                                               cameraDepth);
    auto& view = scaffold.GetView();
    GameObject& content = scaffold.Content();
    AddBackground(content, view.backgroundImage, view.foregroundImage);

    GameObject& title = AnimatedPart(view, content, "Title", {940, 150}, {0, 650});
    L::AddText(title, "YOU'RE OUT", 120, L::Paper, true);
    GameObject& message = AnimatedPart(view, content, "Message", {900, 140}, {0, 490});
    L::AddText(message, "Good game! Better luck in the next contest.", L::BodySize, L::Paper.WithAlpha(0.85f))
        .SetWrap(true);

    AddScore(view, content, 220, view.matches, view.victories);
    parts.eliminatedMoreInfo = &AddMoreInfo(view, content, -160, view.moreInfoButton);

    GameObject& finish = AnimatedPart(view, content, "FinishButton", {700, 150}, {0, -560});
    view.finishButton = &AddButton(finish, Engine::PanelStyle::ButtonPrimary, "FINISH", L::Paper);
    view.tappableButtons = {view.finishButton};
    parts.eliminated = &view;
}

}  // namespace

// Both builders fill the same Parts, each its own fields, so neither depends on the other having
// run.
GameEndScreens::Parts GameEndScreens::Build(Engine::Scene& scene, float cameraDepth) {
    Parts parts;
    BuildWon(scene, cameraDepth, parts);
    BuildEliminated(scene, cameraDepth, parts);
    return parts;
}

}  // namespace Korvane::Scenes
