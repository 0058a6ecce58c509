/*
 * Funnels three ways of describing an exception into one log line of the form "type: message". The
 * object and pointer overloads end in the text overload, which alone writes to the log.
 */
#include "telemetry/interactor/ExceptionReporter.h"

#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Resolver.h"

namespace Korvane::Interactor {
void ExceptionReporter::LogException(const std::exception& exception) {
    // typeid on this reference gives the dynamic type, so a std::runtime_error is named as itself
    // and not as std::exception.
    LogException(Engine::TypeDisplayName(std::type_index(typeid(exception))), exception.what());
}

void ExceptionReporter::LogException(std::exception_ptr exception) {
    try {
        // The object behind the pointer can only be reached by rethrowing it; a null pointer must
        // not be rethrown and logs nothing.
        if (exception) std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
        LogException("unknown exception", "");
    }
}

void ExceptionReporter::LogException(std::string_view typeName, std::string_view message) {
    // One error entry: the crash hook sends it on as an exception item.
    Engine::Log::Error(std::string(typeName) + ": " + std::string(message));
}

}  // namespace Korvane::Interactor
