/*
 * Runs HTTP transfers on a single curl multi handle that moves forward when Pump is called. Start
 * turns a request into a Transfer and puts it in the active map, or in the deferred queue if it
 * could not begin. Pump lets curl work, collects finished and expired transfers in the delivering
 * queue and then runs their callbacks, so starting a request does not call its completion. A
 * Transfer has one owner at a time and moves between these containers, while its HttpRequest is
 * shared with the caller, who can watch the state and byte counts change.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Redaction.h"
#include "engine/core/TaggedLog.h"
#include "engine/net/HttpStatus.h"
#include "engine/net/HttpUrlEncoding.h"

namespace Engine {
namespace {

constexpr Engine::TaggedLog ClassLog{"HttpClient"};

// curl's global setup must come before other curl use and is needed once per process, however many
// clients are built.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Trim(std::string_view s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}

// "%g" drops trailing zeros, so 10.0 reads "10" and 2.5 reads "2.5" in the timeout messages.
std::string SecondsText(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", seconds);
    return buffer;
}

// One request on the wire.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    HttpCompletion onFinished;
    bool viaSend = false;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    // Holds the request body for plain and form requests. curl keeps only a pointer to it, so it
    // must stay unchanged until the transfer ends.
    std::string formBody;
    HttpResponse response;
    bool sawStatus = false;
    // Set by OnConnected; from then on the connect timeout no longer applies.
    bool connected = false;
    double startedAt = 0;  // main loop real time
    double timeout = 0;    // 0: none
    double connectTimeout = 0;
    // Marks a transfer that is already queued for delivery; Pump drops it without running its
    // callbacks.
    bool cancelled = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still refers to the header list, the mime parts and
    // the buffers in this object. It must have left the multi handle by then, which Detach and the
    // Impl destructor see to.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
        if (mime) curl_mime_free(mime);
    }
};

// curl calls this for each piece of the body and takes a result other than the byte count as a
// failure. With a cap of 1000 and two pieces of 600 bytes, the first is kept; the second brings
// the total to 1200, sets byteCapExceeded and ends the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    auto& r = *t->request;
    r.bytesReceived += n;
    if (r.bytesExpected == 0) {
        curl_off_t length = -1;
        // An unknown length comes back as -1, which leaves bytesExpected at 0, so the question is
        // asked again with the next piece.
        if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0) {
            r.bytesExpected = static_cast<std::uint64_t>(length);
        }
    }
    // An announced length past the cap is refused before its bytes are kept.
    if (r.maxResponseBytes && (r.bytesReceived > *r.maxResponseBytes || r.bytesExpected > *r.maxResponseBytes)) {
        r.byteCapExceeded = true;
        return 0;  // ends the transfer with a write error
    }
    t->response.body.append(data, n);
    return n;
}

// Upload progress: curl reports it while it sends, inside the main thread's pump.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded) {
    auto* t = static_cast<Transfer*>(user);
    auto& r = *t->request;
    // Zero means curl has nothing to report yet, so the size that Configure stored is kept.
    if (uploadTotal > 0) r.bytesToSend = static_cast<std::uint64_t>(uploadTotal);
    if (uploaded > 0) r.bytesSent = static_cast<std::uint64_t>(uploaded);
    // Any other result than 0 could make curl abort the transfer.
    return 0;
}

// curl passes one complete header line at a time, the status line and the closing blank line
// included. Ignored lines still return their full size, because a different count would fail the
// transfer.
size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // A status line starts a new answer (after 100 Continue or a redirect): only the last one counts.
        t->sawStatus = true;
        t->response.headers.Clear();
        std::string text = Trim(line);
        size_t sp1 = text.find(' ');
        // For "HTTP/1.1 404 Not Found" the first space is at 8, so the version is the 3 characters
        // from 5, "1.1". The code is read from 9 as 404, and the reason is what follows the second
        // space at 12, "Not Found".
        t->response.httpVersion = text.substr(5, sp1 == std::string::npos ? std::string::npos : sp1 - 5);
        if (sp1 != std::string::npos) {
            size_t sp2 = text.find(' ', sp1 + 1);
            t->response.statusCode = std::atoi(text.c_str() + sp1 + 1);
            t->response.reason = sp2 == std::string::npos ? std::string() : Trim(std::string_view(text).substr(sp2 + 1));
        }
        return n;
    }
    std::string text = Trim(line);
    if (text.empty()) return n;
    if ((line[0] == ' ' || line[0] == '\t') && !t->response.headers.Empty()) {
        // An obsolete folded continuation of the previous header.
        auto entries = t->response.headers.Entries();
        entries.back().second += " " + text;
        t->response.headers.Clear();
        for (auto& [k, v] : entries) t->response.headers.Add(k, v);
        return n;
    }
    size_t colon = text.find(':');
    if (colon == std::string::npos) return n;
    t->response.headers.Add(Trim(std::string_view(text).substr(0, colon)),
                            Trim(std::string_view(text).substr(colon + 1)));
    return n;
}

// curl calls this once a connection is ready and before the request is sent on it, also when an
// existing connection is reused.
int OnConnected(void* user, char*, char*, int, int) {
    static_cast<Transfer*>(user)->connected = true;
    return CURL_PREREQFUNC_OK;
}

// Runs while curl prepares a TLS connection, so the path is read then and not when the request was
// configured. A file that cannot be loaded fails the transfer instead of going on without it.
CURLcode AddExtraCa(CURL*, void* sslContext, void* user) {
    auto* file = static_cast<const std::string*>(user);
    if (!file || file->empty()) return CURLE_OK;
    auto* ctx = static_cast<SSL_CTX*>(sslContext);
    // Adds to the trust store curl set up from the system's CAs; verification itself stays on.
    if (SSL_CTX_load_verify_locations(ctx, file->c_str(), nullptr) != 1) return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
}

// These curl times are whole microseconds: 1500000 gives 1.5. A value that cannot be read counts
// as 0.
double Seconds(CURL* easy, CURLINFO info) {
    curl_off_t us = 0;
    if (curl_easy_getinfo(easy, info, &us) != CURLE_OK) return 0;
    return static_cast<double>(us) / 1e6;
}

}  // namespace

// Holds the client's whole state. A running transfer sits in active and is attached to multi; one
// in deferred or delivering is not attached and only waits for its callbacks.
struct HttpClient::Impl {
    struct Delivery {
        std::unique_ptr<Transfer> transfer;
    };

    MainLoop& loop;
    Options options;
    CURLM* multi = nullptr;
    Subscription pump;
    // Keyed by request id. The map has no order, so ids are collected and sorted where the order
    // of delivery matters.
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> active;
    std::deque<std::unique_ptr<Transfer>> deferred;   // delivered at the next pump
    std::deque<std::unique_ptr<Transfer>> delivering;  // being delivered in this pump
    HttpHook hook;
    double requestTimeout = DefaultRequestTimeoutSeconds;
    double connectTimeout = DefaultConnectTimeoutSeconds;
    std::uint64_t nextId = 1;
    bool shutDown = false;
    Lifetime life;

    Impl(MainLoop& loop, Options options) : loop(loop), options(std::move(options)) {
        GlobalInit();
        multi = curl_multi_init();
    }

    // Handles must be taken off the multi handle before they are freed, and the multi handle goes
    // last. No completion runs for what is dropped here.
    ~Impl() {
        for (auto& [id, t] : active) curl_multi_remove_handle(multi, t->easy);
        active.clear();
        deferred.clear();
        delivering.clear();
        curl_multi_cleanup(multi);
    }

    // Used to measure elapsed time for the timeouts; the start and end stamps in the timing come
    // from the UTC clock instead.
    double Now() const { return loop.GetTime().RealtimeSinceStartup(); }

    // Hands back the shared request even when it could not start. In that case the error is
    // already set in it, and the completion follows at the next pump.
    std::shared_ptr<const HttpRequest> Start(HttpRequest request, HttpCompletion onFinished, bool viaSend) {
        auto t = std::make_unique<Transfer>();
        t->request = std::make_shared<HttpRequest>(std::move(request));
        t->onFinished = std::move(onFinished);
        t->viaSend = viaSend;
        auto& r = *t->request;
        // Ids only rise, so sorting by id restores the order in which requests were started.
        r.id = nextId++;
        r.state = HttpRequestState::Processing;
        // Clears what an earlier run may have left in a reused request object.
        r.error.clear();
        r.bytesReceived = 0;
        r.bytesExpected = 0;
        r.bytesSent = 0;
        r.bytesToSend = 0;
        r.byteCapExceeded = false;
        r.timing = {};
        r.timing.start = loop.Clock().UtcNow();
        t->startedAt = Now();
        if (viaSend) {
            // Through Send, a request without its own timeout or size cap gets the client's
            // defaults. On the other path a missing timeout becomes 0, meaning no limit, and a
            // missing cap stays missing.
            t->timeout = r.timeoutSeconds ? *r.timeoutSeconds : requestTimeout;
            t->connectTimeout = connectTimeout;
            if (!r.maxResponseBytes) r.maxResponseBytes = IHttpClient::MaxAnswerBytes;
        } else {
            t->timeout = r.timeoutSeconds.value_or(0);
        }
        // A second reference, because the transfer is moved into a container before the request is
        // returned.
        auto live = t->request;
        if (viaSend) {
            auto onSending = hook.OnSending;  // the hook may replace itself
            if (onSending) RunGuarded("[HttpClient] hook", [&] { onSending(*live); });
        }
        // Checked after the hook, since the hook itself may shut the client down. This transfer is
        // in no container at that point, so StopEverything would not have found it.
        if (shutDown) {
            Fail(std::move(t), HttpRequestState::Error, "The HTTP client is shut down");
            return live;
        }
        std::string setupError = Configure(*t);
        if (!setupError.empty()) {
            Fail(std::move(t), HttpRequestState::Error, setupError);
            return live;
        }
        CURLMcode added = curl_multi_add_handle(multi, t->easy);
        if (added != CURLM_OK) {
            Fail(std::move(t), HttpRequestState::Error, curl_multi_strerror(added));
            return live;
        }
        // Only the owning pointer moves. The Transfer keeps its address, which matters because
        // curl was given pointers to it and to its buffers.
        active.emplace(r.id, std::move(t));
        return live;
    }

    // Ends a request that never reached the wire; its callbacks run at the next pump.
    void Fail(std::unique_ptr<Transfer> t, HttpRequestState state, std::string error) {
        t->request->state = state;
        t->request->error = std::move(error);
        t->request->timing.end = loop.Clock().UtcNow();
        // Queued instead of delivered at once, so a caller of Start has the returned request in
        // hand before its callback runs.
        deferred.push_back(std::move(t));
    }

    // Returns an empty text on success and the reason otherwise. An early return leaks nothing,
    // because whatever was created so far belongs to the Transfer and goes with it.
    std::string Configure(Transfer& t) {
        auto& r = *t.request;
        t.easy = curl_easy_init();
        if (!t.easy) return "Could not create a transfer";
        CURL* e = t.easy;
        // Lets Pump get from a finished curl handle back to its Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // The same limit for redirects, so an answer cannot send the transfer on to another kind
        // of URL such as file or ftp.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        // Keeps curl from using signals, which act on the whole process.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.extraCaFile.empty()) {
            curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &AddExtraCa);
            // curl gets the address of the option, not a copy, so a path changed before the TLS
            // setup is the one that is read.
            curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &options.extraCaFile);
        }
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WriteHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &OnConnected);
        curl_easy_setopt(e, CURLOPT_PREREQDATA, &t);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
        // Without this curl leaves progress reporting off and OnProgress would not be called.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

        // A copy, so the headers added or removed below do not show up in the caller's request.
        HttpHeaders headers = r.headers;
        bool hasBody = false;
        // One source of the body is used: multipart parts win over form fields, and these win over
        // the raw body. An empty raw body still counts as a body for POST, PUT and PATCH, so a
        // length of 0 is sent.
        if (!r.multipart.empty()) {
            t.mime = curl_mime_init(e);
            for (auto& part : r.multipart) {
                curl_mimepart* p = curl_mime_addpart(t.mime);
                curl_mime_name(p, part.name.c_str());
                curl_mime_data(p, part.bytes.data(), part.bytes.size());
                if (!part.fileName.empty()) curl_mime_filename(p, part.fileName.c_str());
                if (!part.contentType.empty()) curl_mime_type(p, part.contentType.c_str());
            }
            curl_easy_setopt(e, CURLOPT_MIMEPOST, t.mime);
            headers.Remove("Content-Type");  // curl writes the multipart type with its boundary
        } else if (!r.form.empty()) {
            t.formBody = HttpUrlEncoding::FormBody(r.form);
            headers.Set("Content-Type", "application/x-www-form-urlencoded");
            hasBody = true;
        } else if (!r.body.empty() || r.method == HttpMethod::Post || r.method == HttpMethod::Put ||
                   r.method == HttpMethod::Patch) {
            t.formBody = r.body;
            hasBody = true;
            // Without a type of the caller's, send none rather than curl's form type.
            if (!headers.Has("Content-Type")) headers.Set("Content-Type", "");
        }
        if (hasBody) {
            r.bytesToSend = t.formBody.size();
            // The explicit size lets the body contain zero bytes; without it curl would measure
            // the data as a C string.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.formBody.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.formBody.data());
        }
        switch (r.method) {
            case HttpMethod::Get:
                // Giving curl a body switches it to POST, so the method name has to be put back
                // for a GET that carries one.
                if (hasBody || t.mime) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "GET");
                break;
            case HttpMethod::Post:
                // The mime option already makes it a POST; setting this afterwards would turn it
                // back into a plain one without the parts.
                if (!t.mime) curl_easy_setopt(e, CURLOPT_POST, 1L);
                break;
            case HttpMethod::Head:
                curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
                break;
            default:
                // The temporary string is enough because curl copies string options; the
                // POSTFIELDS data above is the exception.
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, std::string(r.MethodName()).c_str());
                break;
        }
        // No "Expect: 100-continue" round trip before larger bodies.
        if (!headers.Has("Expect")) headers.Set("Expect", "");
        for (auto& [name, value] : headers) {
            // A line break would start another header line, and a colon in the name would move the
            // split between name and value.
            if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
                return "Invalid header " + name;
            }
            // "Name;" sends an empty value; "Name:" removes curl's own header of that name (for Expect and a
            // body without a content type).
            bool removes = HttpHeaders::NameEquals(name, "Expect") || HttpHeaders::NameEquals(name, "Content-Type");
            // "Accept" with "text/plain" gives "Accept: text/plain", an empty "X-Flag" gives
            // "X-Flag;" and an empty "Expect" gives "Expect:".
            std::string line = !value.empty() ? name + ": " + value : removes ? name + ":" : name + ";";
            // A failed append returns null and leaves the old list intact, so t.headers is
            // replaced only after the check and the list can still be freed.
            curl_slist* next = curl_slist_append(t.headers, line.c_str());
            if (!next) return "Out of memory";
            t.headers = next;
        }
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        return {};
    }

    // The answer or the error of a transfer that curl reports done.
    void Complete(std::unique_ptr<Transfer> t, CURLcode code) {
        auto& r = *t->request;
        CollectTiming(*t);
        if (code == CURLE_OK) {
            curl_off_t uploaded = 0;
            if (curl_easy_getinfo(t->easy, CURLINFO_SIZE_UPLOAD_T, &uploaded) == CURLE_OK && uploaded > 0) {
                r.bytesSent = static_cast<std::uint64_t>(uploaded);
            }
            // An HTTP error status such as 404 is also Finished: curl reports success once an
            // answer has arrived in full.
            r.state = HttpRequestState::Finished;
            if (t->response.reason.empty()) t->response.reason = std::string(HttpStatusPhrase(t->response.statusCode));
        } else if (r.byteCapExceeded) {
            // Tested before the other errors because curl knows a refused body only as a write
            // error, which would hide the real reason.
            r.state = HttpRequestState::Error;
            r.error = "The answer exceeded the limit of " + std::to_string(r.maxResponseBytes.value_or(0)) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            // A timeout that curl itself reported; the limits held in the Transfer are checked in
            // Pump.
            r.state = HttpRequestState::TimedOut;
            r.error = std::string("Timeout: ") + (t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code));
        } else {
            r.state = HttpRequestState::Error;
            // The buffer holds curl's detailed message for this transfer; if it is blank, the
            // general text for the code is used.
            r.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
        }
        r.timing.end = loop.Clock().UtcNow();
        delivering.push_back(std::move(t));
    }

    // curl's times all count from the start of the transfer, so each phase is the difference of
    // two. With dns 0.02, connect 0.05, tls and pre 0.12, first byte 0.30 and total 0.50, the
    // phases are 0.02, 0.03, 0.07, 0.18 and 0.20. A step that did not happen reports 0, and the
    // comparisons keep its phase from going negative.
    void CollectTiming(Transfer& t) {
        auto& timing = t.request->timing;
        double dns = Seconds(t.easy, CURLINFO_NAMELOOKUP_TIME_T);
        double connect = Seconds(t.easy, CURLINFO_CONNECT_TIME_T);
        double tls = Seconds(t.easy, CURLINFO_APPCONNECT_TIME_T);
        double pre = Seconds(t.easy, CURLINFO_PRETRANSFER_TIME_T);
        double first = Seconds(t.easy, CURLINFO_STARTTRANSFER_TIME_T);
        double total = Seconds(t.easy, CURLINFO_TOTAL_TIME_T);
        timing.dnsSeconds = dns;
        timing.connectSeconds = connect > dns ? connect - dns : 0;
        timing.tlsSeconds = tls > connect ? tls - connect : 0;
        timing.waitSeconds = first > pre ? first - pre : 0;
        timing.receiveSeconds = total > first && first > 0 ? total - first : 0;
        timing.totalSeconds = total;
    }

    // Takes a transfer out of both the map and the multi handle and gives it to the caller, or
    // returns null if the id is not running. The easy handle still exists, so its timings can be
    // read afterwards.
    std::unique_ptr<Transfer> Detach(std::uint64_t id) {
        auto it = active.find(id);
        if (it == active.end()) return nullptr;
        auto t = std::move(it->second);
        active.erase(it);
        curl_multi_remove_handle(multi, t->easy);
        return t;
    }

    // A running transfer is destroyed here and its completion does not run. One that already waits
    // for delivery is only flagged, because Pump may be working through that queue; its request
    // keeps the state it had.
    void Cancel(std::uint64_t id) {
        if (auto t = Detach(id)) {
            t->request->state = HttpRequestState::Aborted;
            t->request->error = "Cancelled";
            return;
        }
        for (auto* list : {&deferred, &delivering}) {
            for (auto& t : *list) {
                if (t && t->request->id == id) t->cancelled = true;
            }
        }
    }

    void AbortAll() {
        // Ids are gathered first, since Detach erases from the map that is being walked.
        std::vector<std::uint64_t> ids;
        for (auto& [id, t] : active) {
            if (t->viaSend) ids.push_back(id);
        }
        std::sort(ids.begin(), ids.end());  // delivered in the order they were sent
        for (auto id : ids) {
            auto t = Detach(id);
            CollectTiming(*t);
            // Unlike Cancel, this goes through the deferred queue, so the hook and the completion
            // hear of the abort at the next pump. Requests from SendWebRequest and DownloadPicture
            // keep running.
            Fail(std::move(t), HttpRequestState::Aborted, "Request aborted");
        }
    }

    // Ends all requests silently: running ones are marked Aborted and destroyed, waiting ones are
    // flagged so that Pump skips them. The flag is also what stops the remaining deliveries when a
    // callback calls Shutdown or Reset.
    void StopEverything(const char* why) {
        std::vector<std::uint64_t> ids;
        for (auto& [id, t] : active) ids.push_back(id);
        for (auto id : ids) {
            auto t = Detach(id);
            t->request->state = HttpRequestState::Aborted;
            t->request->error = why;
        }
        for (auto* list : {&deferred, &delivering}) {
            for (auto& t : *list) {
                if (t) t->cancelled = true;
            }
        }
    }

    void Pump() {
        auto alive = life.Watch();
        // What ended outside a transfer (aborted, refused) since the last pump.
        for (auto& t : deferred) delivering.push_back(std::move(t));
        deferred.clear();

        int running = 0;
        // Does what can be done without waiting. The body, header and progress functions above run
        // inside this call.
        curl_multi_perform(multi, &running);

        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Read before Detach, because removing the handle from the multi handle makes the
            // message invalid.
            CURLcode code = msg->data.result;
            if (!raw) continue;
            auto t = Detach(raw->request->id);
            if (t) Complete(std::move(t), code);
        }

        // Timeouts are checked after curl has worked, so an answer completed in this same step
        // wins over a limit that has just passed.
        double now = Now();
        std::vector<std::uint64_t> expired;
        for (auto& [id, t] : active) {
            double elapsed = now - t->startedAt;
            // Both limits count from Start, and a limit of 0 is off.
            if ((t->timeout > 0 && elapsed >= t->timeout) ||
                (!t->connected && t->connectTimeout > 0 && elapsed >= t->connectTimeout)) {
                expired.push_back(id);
            }
        }
        std::sort(expired.begin(), expired.end());
        for (auto id : expired) {
            auto t = Detach(id);
            double elapsed = now - t->startedAt;
            bool requestExpired = t->timeout > 0 && elapsed >= t->timeout;
            // Decides which limit to name when a long step passes both. With a request limit of 10
            // and a connect limit of 5, 12 seconds without a connection is reported as the connect
            // limit; with 3 and 5, 6 seconds is reported as the request limit.
            bool connectPhase = !t->connected && t->connectTimeout > 0 && elapsed >= t->connectTimeout &&
                                (!requestExpired || t->connectTimeout <= t->timeout);
            CollectTiming(*t);
            t->request->state = HttpRequestState::TimedOut;
            t->request->error = connectPhase
                                    ? "Timeout: no connection within " + SecondsText(t->connectTimeout) + " s"
                                    : "Timeout: no complete answer within " + SecondsText(t->timeout) + " s";
            t->request->timing.end = loop.Clock().UtcNow();
            delivering.push_back(std::move(t));
        }

        // Each transfer leaves the queue before its callbacks run, so they may start, cancel or
        // stop requests. A new request that fails at once goes to deferred and waits for the next
        // pump, which keeps this loop from feeding itself.
        while (!delivering.empty()) {
            auto t = std::move(delivering.front());
            delivering.pop_front();
            if (!t || t->cancelled) continue;
            Deliver(*t);
            // Leaves without touching a member, as they are gone.
            if (!alive.Alive()) return;  // a callback destroyed the client
        }
    }

    // The hook runs before the request's own completion. Both get a null response unless the
    // request finished, so an error, a timeout or an abort has to be read from the request.
    void Deliver(Transfer& t) {
        const HttpResponse* response = t.request->state == HttpRequestState::Finished ? &t.response : nullptr;
        if (t.viaSend) {
            auto onFinished = hook.OnFinished;
            if (onFinished) RunGuarded("[HttpClient] hook", [&] { onFinished(*t.request, response); });
            if (t.cancelled) return;
        }
        // Moved out of the transfer, so it can run only once.
        auto callback = std::move(t.onFinished);
        if (callback) RunGuarded("[HttpClient] completion", [&] { callback(*t.request, response); });
        if (t.request->state == HttpRequestState::Error && !t.viaSend && !t.request->byteCapExceeded) {
            ClassLog.Info(std::string(t.request->MethodName()) + " " +
                          Redaction::MaskAddress(t.request->url) + " failed: " + t.request->error);
        }
        if (t.viaSend && t.request->byteCapExceeded) {
            // The hook reports this as a request without an answer; the reason is said here once.
            Log::Warning("[HttpClient] " + std::string(t.request->MethodName()) + " " +
                         Redaction::MaskAddress(t.request->url) + " refused: " + t.request->error);
        }
    }
};

HttpClient::HttpClient(MainLoop& loop) : HttpClient(loop, Options{}) {}

HttpClient::HttpClient(MainLoop& loop, Options options) : impl(std::make_unique<Impl>(loop, std::move(options))) {
    // Captures this, so the subscription must end before the client does.
    impl->pump = loop.AddPump(PumpOrder::Network, "HttpClient", [this] { impl->Pump(); });
}

// The subscription is ended while impl still exists, before the member is destroyed.
HttpClient::~HttpClient() { impl->pump.Dispose(); }

std::shared_ptr<const HttpRequest> HttpClient::Send(HttpRequest request, HttpCompletion onFinished) {
    return impl->Start(std::move(request), std::move(onFinished), true);
}

std::shared_ptr<const HttpRequest> HttpClient::SendWebRequest(HttpRequest request, HttpCompletion onFinished) {
    return impl->Start(std::move(request), std::move(onFinished), false);
}

std::shared_ptr<const HttpRequest> HttpClient::DownloadPicture(std::string url, double timeoutSeconds,
                                                               std::uint64_t maxBytes, HttpCompletion onFinished) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    // A maxBytes of 0 means no cap, because this path does not add the default one that Send uses.
    if (maxBytes > 0) request.maxResponseBytes = maxBytes;
    return impl->Start(std::move(request), std::move(onFinished), false);
}

void HttpClient::Cancel(std::uint64_t requestId) { impl->Cancel(requestId); }
void HttpClient::AbortAll() { impl->AbortAll(); }

// Later requests are still accepted but end in an error at the next pump, until Reset is called.
void HttpClient::Shutdown() {
    impl->StopEverything("Shut down");
    impl->shutDown = true;
}

// The id counter goes on, so ids from before the reset do not come back, and the extra CA file is
// kept.
void HttpClient::Reset() {
    impl->StopEverything("Reset");
    impl->shutDown = false;
    impl->requestTimeout = DefaultRequestTimeoutSeconds;
    impl->connectTimeout = DefaultConnectTimeoutSeconds;
    impl->hook = {};
}

// Start copies these values, so running requests keep their old limits. They apply to requests
// made through Send; 0 or less switches a limit off.
void HttpClient::SetTimeouts(double requestSeconds, double connectSeconds) {
    impl->requestTimeout = requestSeconds;
    impl->connectTimeout = connectSeconds;
}

double HttpClient::RequestTimeoutSeconds() const { return impl->requestTimeout; }
double HttpClient::ConnectTimeoutSeconds() const { return impl->connectTimeout; }
void HttpClient::SetHook(HttpHook hook) { impl->hook = std::move(hook); }

// Counts running requests and those waiting for their callbacks, without the cancelled ones. A
// request whose callback is running has left the queue and is not counted.
size_t HttpClient::ActiveRequests() const {
    size_t n = impl->active.size();
    for (auto& t : impl->deferred) n += t && !t->cancelled;
    for (auto& t : impl->delivering) n += t && !t->cancelled;
    return n;
}

// A request configured while no path was set does not get the CA step, so a first path affects
// only requests started later.
void HttpClient::SetExtraCaFile(std::string path) { impl->options.extraCaFile = std::move(path); }

void HttpClient::Pump() { impl->Pump(); }

}  // namespace Engine
