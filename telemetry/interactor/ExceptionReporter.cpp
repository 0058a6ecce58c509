#include "telemetry/interactor/ExceptionReporter.h"

#include <string>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/core/Log.h"

namespace Korvane::Interactor {
namespace {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

}  // namespace

void ExceptionReporter::LogException(const std::exception& exception) {
    LogException(TypeName(typeid(exception)), exception.what());
}

void ExceptionReporter::LogException(std::exception_ptr exception) {
    try {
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
