/*
 * Turns a host name into a numeric address without blocking the caller. The constructor settles an
 * IP literal on the spot or starts an asynchronous lookup, and Poll later moves the status from
 * Running to Done or Failed and frees the lookup. If the resolver is destroyed first, it tries to
 * cancel, and parks a lookup that refuses in a static list. That list is shared by all resolvers
 * and has no lock, so they belong on one thread.
 */
#include "engine/net/LwsHostResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>
#include <vector>

namespace Engine {

// Must stay at one heap address while the lookup runs, because request points at host and hints.
struct LwsHostResolver::Lookup {
    std::string host;
    addrinfo hints{};
    gaicb request{};
};

// Lookups that could not be cancelled when their resolver went away: the C library still writes into them,
// so they are freed only once finished (checked whenever a new lookup starts).
std::vector<LwsHostResolver::Lookup*>& LwsHostResolver::Abandoned() {
    static std::vector<Lookup*> list;
    return list;
}

void LwsHostResolver::Free(Lookup* lookup) {
    if (lookup->request.ar_result) freeaddrinfo(lookup->request.ar_result);
    delete lookup;
}

void LwsHostResolver::SweepAbandoned() {
    std::erase_if(Abandoned(), [](Lookup* lookup) {
        if (gai_error(&lookup->request) == EAI_INPROGRESS) return false;
        Free(lookup);
        return true;
    });
}

LwsHostResolver::LwsHostResolver(const std::string& host) {
    SweepAbandoned();
    unsigned char buffer[sizeof(in6_addr)];
    // Only the parse result counts; the buffer has IPv6 size, so either family fits.
    if (inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1) {
        address = host;
        status = Status::Done;
        return;
    }
    lookup = new Lookup();
    lookup->host = host;
    lookup->hints.ai_family = AF_UNSPEC;
    // Asking for one socket type keeps each address from being listed once per type.
    lookup->hints.ai_socktype = SOCK_STREAM;
    lookup->request.ar_name = lookup->host.c_str();
    lookup->request.ar_request = &lookup->hints;
    gaicb* list[1] = {&lookup->request};
    int rc = getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr);
    if (rc != 0) {
        error = gai_strerror(rc);
        status = Status::Failed;
        delete lookup;
        lookup = nullptr;
    }
}

LwsHostResolver::~LwsHostResolver() {
    if (!lookup) return;
    if (gai_error(&lookup->request) == EAI_INPROGRESS && gai_cancel(&lookup->request) == EAI_NOTCANCELED) {
        Abandoned().push_back(lookup);
        return;
    }
    Free(lookup);
}

LwsHostResolver::Status LwsHostResolver::Poll() {
    if (status != Status::Running || !lookup) return status;
    int rc = gai_error(&lookup->request);
    if (rc == EAI_INPROGRESS) return status;
    if (rc != 0) {
        error = gai_strerror(rc);
        status = Status::Failed;
    } else {
        // Failed stands until an entry converts to text; the first that does wins, in the
        // library's order.
        status = Status::Failed;
        error = "no address";
        for (addrinfo* ai = lookup->request.ar_result; ai; ai = ai->ai_next) {
            char text[INET6_ADDRSTRLEN] = {};
            const void* raw = ai->ai_family == AF_INET
                                  ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(ai->ai_addr)->sin_addr)
                                  : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(ai->ai_addr)->sin6_addr);
            if ((ai->ai_family == AF_INET || ai->ai_family == AF_INET6) &&
                inet_ntop(ai->ai_family, raw, text, sizeof text)) {
                address = text;
                status = Status::Done;
                error.clear();
                break;
            }
        }
    }
    // With lookup null, later polls return the settled status and the destructor has nothing to
    // free.
    Free(lookup);
    lookup = nullptr;
    return status;
}

}  // namespace Engine
