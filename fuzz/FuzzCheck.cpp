/*
 * Hands a broken property to the installed handler, or prints it and aborts when there is none.
 */
#include "fuzz/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

namespace Fuzz {
namespace {
FuzzCheck::FailureHandler& Handler() {
    static FuzzCheck::FailureHandler handler;
    return handler;
}
}  // namespace

void FuzzCheck::That(bool holds, std::string_view what) {
    if (holds) return;
    std::string text(what);
    if (auto& handler = Handler()) {
        handler(text);
        // A handler that returns lets the target run on, so callers still guard what they just
        // checked.
        return;
    }
    std::fprintf(stderr, "[Fuzz] property broken: %s\n", text.c_str());
    std::abort();
}

void FuzzCheck::SetFailureHandler(FailureHandler handler) { Handler() = std::move(handler); }

}  // namespace Fuzz
