#pragma once
// The server-access objects wired as the app-wide container wires them, on the real HTTP client against
// devserver over TLS on loopback, with the HTTP event bridge object in the scene.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneManager.h"
#include "server/delivery/HandleHttpEventFromBridge.h"
#include "server/gateway/AccountServerGateway.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/RESTUtility.h"
#include "server/gateway/UserServerGateway.h"
#include "server/interactor/LoginUser.h"
#include "server/interactor/RebootApp.h"
#include "server/interactor/RegisterAccount.h"
#include "server/interactor/SetHttpTimeouts.h"
#include "telemetry/interactor/ReportEvent.h"
#include "telemetry/interactor/ReportEventRebootSafe.h"
#include "tests/support/DevServerRig.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RestRig.h"

namespace ServerTests {

class ServerDevServerTest : public TestSupport::DevServerRig, public TestSupport::RestRig {
protected:
    ServerDevServerTest() : RestRig(*client, "127.0.0.1:" + std::to_string(server().Port())) {
        settings.identityServerIds = {"korvane-client", "korvane-dev-secret", "openid profile offline_access korvane-api"};
        settings.endPointsUrlBase.IdentityServer = "https://{DOMAIN}/connect/";
    }

    void SetUp() override {
        DevServerRig::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Token requests without the app's tenant and correlation headers are refused from here on.
        server().Post("/identity", {{"checkTokenHeaders", true}});
        timeouts.Setup(*client, &settings);
        user.Setup(api, bus);
        account.Setup(api, settings);
        login.Setup(account, user, api, nullptr);
        registration.Setup(account, bus);
        timeouts.Initialize();
        user.Initialize();
        login.Initialize();
        api.SetCurrentTenantId(settings.publicTenantId);

        auto& bridge = scenes.PersistentScene().CreateRoot("HttpEventBridge");
        bridge.SetTag(Korvane::Gateway::RESTUtility::BridgeTag);
        bridge.AddComponent<Korvane::Delivery::HandleHttpEventFromBridge>().reportEvent = &bus;
    }

    void TearDown() override {
        login.Dispose();
        user.Dispose();
        account.Dispose();
        DevServerRig::TearDown();
    }

    // The headers a request arrived with, by name without regard to case.
    static std::optional<std::string> Header(const nlohmann::json& recorded, std::string_view name) {
        for (const auto& pair : recorded["headers"]) {
            if (Engine::HttpHeaders::NameEquals(pair[0].get<std::string>(), name)) return pair[1].get<std::string>();
        }
        return std::nullopt;
    }

    TestSupport::LogCapture log;
    Engine::SceneManager scenes{loop.Loop()};
    Korvane::Interactor::SetHttpTimeouts timeouts;
    Korvane::Gateway::UserServerGateway user;
    Korvane::Gateway::AccountServerGateway account;
    Korvane::Interactor::LoginUser login;
    Korvane::Interactor::RegisterAccount registration;
};

}  // namespace ServerTests
