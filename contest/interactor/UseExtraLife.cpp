/*
 * Forwards the player's yes or no as two different gateway requests; Setup must supply the gateway
 * before either is made.
 */
#include "contest/interactor/UseExtraLife.h"

#include "server/gateway/IMatchServiceGateway.h"

namespace Korvane::Interactor::Game {

void UseExtraLife::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Communication::MicroServices::IMatchServiceGateway>());
}

void UseExtraLife::Use(OnSuccess onSuccess, OnError onError) {
    match->SendRedeemGoldenLife(std::move(onSuccess), std::move(onError));
}

// Refusing sends a message of its own and is not just the absence of a redeem request.
void UseExtraLife::DenyUse(OnSuccess onSuccess, OnError onError) {
    match->SendDeniedToRedeemGoldenLife(std::move(onSuccess), std::move(onError));
}

}  // namespace Korvane::Interactor::Game
