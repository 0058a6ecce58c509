/*
 * Presses the button of the update notice for several store links and checks which of them reach
 * the platform's address opener. The opener is supplied through a container, so the view gets the
 * recording one by injection. The order matters: fields, injection, a frame, ShowUpdate, then the
 * press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Container.h"
#include "engine/scene/ObjectBatch.h"
#include "engine/device/IWebAddressOpener.h"
#include "engine/ui/Button.h"
#include "frame/entity/AppConfig.h"
#include "home/delivery/NoticeView.h"
#include "tests/support/SceneRig.h"

namespace HomeTests {
namespace {

class RecordingOpener final : public Engine::IWebAddressOpener {
public:
    bool Open(const std::string& address) override {
        opened.push_back(address);
        // Reports success, so the view sees the address as opened.
        return true;
    }
    std::vector<std::string> opened;
};

// The update notice's button opens the store page through the platform's opener, and only an https address.
TEST(NoticeOpenerTest, TheUpdateButtonOpensOnlyAnHttpsStorePage) {
    struct Case {
        std::string link;
        bool opens;
    };
    // The first link is the app configuration's own default, so the test also fails if that stops
    // being an https address.
    const Case cases[] = {{Korvane::Entity::AppConfig().StoreLink(), true},
                          {"market://details?id=app.korvane.client", false},
                          {"http://korvane.app/download", false},
                          {"file:///etc/passwd", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The scene, opener and container are new for each link, so no earlier press can show up
        // in the list.
        TestSupport::SceneRig rig;
        RecordingOpener opener;
        Engine::Container container("Test");
        container.BindInstance<RecordingOpener, Engine::IWebAddressOpener>(opener);
        container.Build();
        Korvane::Delivery::Views::NoticeView* view = nullptr;
        Engine::Button* press = nullptr;
        {
            Engine::ObjectBatch batch;  // the fields are set before the view wakes
            // Outside the view, which hides itself until a segue shows it.
            press = &rig.Root("Button").AddComponent<Engine::Button>();
            view = &rig.Root("Notice").AddComponent<Korvane::Delivery::Views::NoticeView>();
            view->button = press;
            view->storeLink = c.link;
        }
        auto& notice = *view;
        auto& button = *press;
        notice.Inject(container);
        rig.loop.Frames(1);
        notice.ShowUpdate();
        button.Press();
        // Compares the whole list: an accepted link must be opened once and unchanged, a refused
        // one not at all.
        EXPECT_EQ(opener.opened, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace HomeTests
