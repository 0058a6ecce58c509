#pragma once
#include <cstdint>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Subject.h"

namespace Korvane::Interactor {

// Holder of the dashboard-loaded signal, the common refresh point of the home screens. Its listeners run at
// once, in subscription order, inside EventLoaded.
class LoadDashboard final : public Engine::Initializable, public Engine::Disposable {
public:
    const Engine::Observable<uint32_t>& OnLoaded() const { return loaded; }
    void EventLoaded() { loaded.OnNext(0); }

    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

private:
    Engine::Subject<uint32_t> loaded;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
