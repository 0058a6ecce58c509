#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/IClock.h"
#include "engine/net/HttpHeaders.h"

namespace Engine {

enum class HttpMethod { Get, Post, Put, Delete, Patch, Head };

inline std::string_view HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
        case HttpMethod::Delete: return "DELETE";
        case HttpMethod::Patch: return "PATCH";
        case HttpMethod::Head: return "HEAD";
    }
    return "GET";
}

// Where a request stands. Finished means an answer arrived, whatever its status code; Error means no answer
// (refused connection, reset, TLS failure, malformed reply, byte cap exceeded); TimedOut means the request or
// connect timeout ran out (its error text contains "Timeout"); Aborted means AbortAll ended it.
enum class HttpRequestState { Initial, Processing, Finished, Error, Aborted, TimedOut };

inline std::string_view HttpRequestStateName(HttpRequestState state) {
    switch (state) {
        case HttpRequestState::Initial: return "Initial";
        case HttpRequestState::Processing: return "Processing";
        case HttpRequestState::Finished: return "Finished";
        case HttpRequestState::Error: return "Error";
        case HttpRequestState::Aborted: return "Aborted";
        case HttpRequestState::TimedOut: return "TimedOut";
    }
    return "Initial";
}

struct HttpFormField {
    std::string name;
    std::string value;
};

// One part of a multipart/form-data body.
struct HttpMultipartPart {
    std::string name;         // form field name
    std::string fileName;     // empty: a plain field without a file name
    std::string contentType;  // empty: none written
    std::string bytes;        // the part's content, binary-safe
};

// When a request ran and how long its stages took. start/end are on the app's clock (virtual in tests);
// the stage durations are what the transport measured on the wire, in seconds (0 when the stage did not
// happen, e.g. a reused connection has no connect stage).
struct HttpTiming {
    UtcTime start{};
    UtcTime end{};
    double queuedSeconds = 0;
    double dnsSeconds = 0;
    double connectSeconds = 0;
    double tlsSeconds = 0;
    double waitSeconds = 0;     // request sent until the first byte of the answer
    double receiveSeconds = 0;  // first byte until the end
    double totalSeconds = 0;

    std::chrono::duration<double> Duration() const { return end - start; }

    // One line, e.g. "Queued: 0.000s | DNS: 0.001s | Connect: 0.002s | TLS: 0.010s | Wait: 0.003s |
    // Receive: 0.000s | Total: 0.016s".
    std::string Summary() const {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer,
                      "Queued: %.3fs | DNS: %.3fs | Connect: %.3fs | TLS: %.3fs | Wait: %.3fs | Receive: %.3fs | "
                      "Total: %.3fs",
                      queuedSeconds, dnsSeconds, connectSeconds, tlsSeconds, waitSeconds, receiveSeconds,
                      totalSeconds);
        return buffer;
    }
};

// A request as the caller builds it, and (once sent) as the client reports on it: the client fills the
// fields below "Outcome" and keeps them current while the request runs.
//
// The body is chosen by what is set: multipart parts when there are any, else the form fields (sent as an
// "application/x-www-form-urlencoded" form, whose content type replaces any "Content-Type" header), else
// the raw body (sent whenever it is non-empty or the method is POST, PUT or PATCH).
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    std::vector<HttpFormField> form;
    std::string body;
    std::vector<HttpMultipartPart> multipart;
    // Replaces the client's request timeout for this request; 0 or less means no limit.
    std::optional<double> timeoutSeconds;
    // Stops the transfer as soon as more than this many bytes of the answer's body have arrived; the request
    // then ends in Error with byteCapExceeded set.
    std::optional<std::uint64_t> maxResponseBytes;

    void AddField(std::string name, std::string value) { form.push_back({std::move(name), std::move(value)}); }
    void AddPart(HttpMultipartPart part) { multipart.push_back(std::move(part)); }
    std::string_view MethodName() const { return HttpMethodName(method); }

    // Outcome, written by the client.
    std::uint64_t id = 0;
    HttpRequestState state = HttpRequestState::Initial;
    std::string error;                  // empty unless Error, Aborted or TimedOut
    std::uint64_t bytesReceived = 0;    // body bytes so far, current while the request runs
    std::uint64_t bytesExpected = 0;    // the announced body length, 0 when unknown
    std::uint64_t bytesSent = 0;        // request body bytes sent so far, current while the request runs
    std::uint64_t bytesToSend = 0;      // the request body's length, 0 when there is none

    // How much of the request body has gone, from 0 to 1 (1 when there is no body to send).
    double UploadProgress() const {
        if (bytesToSend == 0) return IsDone() || bytesSent > 0 ? 1.0 : 0.0;
        return bytesSent >= bytesToSend ? 1.0 : double(bytesSent) / double(bytesToSend);
    }
    bool byteCapExceeded = false;
    HttpTiming timing;

    bool IsDone() const {
        return state == HttpRequestState::Finished || state == HttpRequestState::Error ||
               state == HttpRequestState::Aborted || state == HttpRequestState::TimedOut;
    }
};

}  // namespace Engine
