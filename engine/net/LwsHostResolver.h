#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Resolves a host name to a numeric address without blocking the frame: IP literals at once, names through
// the C library's asynchronous resolver (getaddrinfo_a, which runs the lookup on the library's own helper
// thread; we only poll it from the frame). The socket library would otherwise resolve synchronously and
// stall the frame for as long as the lookup takes.
class LwsHostResolver {
public:
    enum class Status { Running, Done, Failed };

    explicit LwsHostResolver(const std::string& host);
    ~LwsHostResolver();
    LwsHostResolver(const LwsHostResolver&) = delete;
    LwsHostResolver& operator=(const LwsHostResolver&) = delete;

    Status Poll();
    // The numeric address (Done) or why the lookup failed (Failed).
    const std::string& Address() const { return address; }
    const std::string& Error() const { return error; }

private:
    struct Lookup;
    static std::vector<Lookup*>& Abandoned();
    static void Free(Lookup* lookup);
    static void SweepAbandoned();

    Status status = Status::Running;
    std::string address;
    std::string error;
    Lookup* lookup = nullptr;
};

}  // namespace Engine
