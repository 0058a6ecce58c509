#include "engine/net/LwsWebSocket.h"

#include <libwebsockets.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Redaction.h"
#include "engine/core/TaggedLog.h"
#include "engine/net/HttpStatus.h"
#include "engine/net/HubUrl.h"
#include "engine/net/LwsHostResolver.h"

namespace Engine {
namespace {

constexpr Engine::TaggedLog ClassLog{"WebSocket"};

// How long a socket we closed may take to finish its closing handshake before it is simply dropped.
constexpr double CloseGraceSeconds = 2.0;
constexpr int MaxServiceRoundsPerFrame = 32;

void EmitLibraryLog(int level, const char* line) {
    std::string text(line ? line : "");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    ClassLog.Info((level & LLL_ERR ? "lws error: " : "lws: ") + text);
}

void InitLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { lws_set_log_level(LLL_ERR | LLL_WARN, EmitLibraryLog); });
}

int Callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len);

// Each socket brings its own client TLS context and frees it after its lws context is gone. Left to the
// library, a client TLS context is found again for freeing through a process-wide index that every new lws
// context replaces, so the first of two sockets open at once never gave its context (with the whole
// certificate store) back.
SSL_CTX* CreateClientTls(const std::string& caFile) {
    SSL_CTX* tls = SSL_CTX_new(TLS_client_method());
    if (!tls) return nullptr;
    SSL_CTX_set_min_proto_version(tls, TLS1_2_VERSION);
    SSL_CTX_set_options(tls, SSL_OP_NO_COMPRESSION);
    // The library may offer a write again from a different buffer after the socket would block.
    SSL_CTX_set_mode(tls, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_RELEASE_BUFFERS);
    SSL_CTX_set_verify(tls, SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_set_default_verify_paths(tls) != 1) {
        ClassLog.Warning("Could not load the system certificate authorities");
    }
    if (!caFile.empty() && SSL_CTX_load_verify_locations(tls, caFile.c_str(), nullptr) != 1) {
        ClassLog.Warning("Could not load the CA file " + caFile);
    }
    return tls;
}

const lws_protocols Protocols[] = {
    {"korvane-ws", Callback, 0, 64 * 1024, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

}  // namespace

struct LwsWebSocket::Session : std::enable_shared_from_this<Session> {
    enum class Kind { Open, Data, Closed };
    struct Event {
        Kind kind;
        std::string bytes;
        bool binary = false;
        bool final = true;
    };

    Session(MainLoop& loop, const HttpRequest& upgrade, WebSocketHandlers handlers, std::string caFile)
        : loop(loop), upgrade(upgrade), handlers(std::move(handlers)), caFile(std::move(caFile)) {}

    ~Session() { DestroyContext(); }

    void Start() {
        auto parsed = HubUrl::Parse(upgrade.url);
        if (!parsed || !parsed->IsWebSocket()) {
            Queue(Kind::Closed, "invalid WebSocket address " + Redaction::MaskAddress(upgrade.url));
        } else {
            url = *parsed;
            resolver = std::make_unique<LwsHostResolver>(url.host);
        }
        // The pump holds the session: a socket closed by its owner finishes its close here.
        pump = loop.AddPump(PumpOrder::Network, "WebSocket", [self = shared_from_this()] { self->Pump(); });
    }

    void Pump() {
        auto self = shared_from_this();
        if (resolver && !userClosed) {
            auto status = resolver->Poll();
            if (status == LwsHostResolver::Status::Running) return;
            if (status == LwsHostResolver::Status::Failed) {
                Queue(Kind::Closed, "could not resolve " + url.host + ": " + resolver->Error());
            } else {
                Connect(resolver->Address());
            }
            resolver.reset();
        }
        // Never waits: a negative timeout only polls. While a burst keeps producing data, a few more rounds
        // in the same frame drain it instead of leaving one receive buffer per frame.
        for (int round = 0; context && round < MaxServiceRoundsPerFrame; ++round) {
            const size_t before = events.size();
            lws_service(context, -1);
            if (events.size() == before || userClosed) break;
        }
        Dispatch();
        const double now = loop.GetTime().RealtimeSinceStartup();
        if (userClosed && closeDeadline < 0) closeDeadline = now + CloseGraceSeconds;
        if ((userClosed && (!wsi || now >= closeDeadline)) || (ended && !userClosed)) Finish();
    }

    void Connect(const std::string& numericAddress) {
        InitLibraryOnce();
        lws_context_creation_info info;
        std::memset(&info, 0, sizeof info);
        info.port = CONTEXT_PORT_NO_LISTEN;
        info.protocols = Protocols;
        // The library keeps process-wide indexes into OpenSSL objects and takes new ones whenever a context
        // asks for the global TLS setup; a handshake still running in another socket's context then no longer
        // finds its connection and fails. Only the first context of the process asks for it; every vhost
        // still asks for client TLS.
        static bool tlsLibraryReady = false;
        info.options = LWS_SERVER_OPTION_EXPLICIT_VHOSTS;
        if (!tlsLibraryReady) info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
        tlsLibraryReady = true;
        info.gid = -1;
        info.uid = -1;
        info.fd_limit_per_thread = 8;  // one socket and the library's own event pipe
        info.user = this;
        if (url.IsSecure()) {
            clientTls = CreateClientTls(caFile);
            if (!clientTls) {
                Queue(Kind::Closed, "could not create the TLS context");
                return;
            }
            info.provided_client_ssl_ctx = clientTls;
        }
        context = lws_create_context(&info);
        if (context) {
            info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
            if (!lws_create_vhost(context, &info)) {
                lws_context_destroy(context);
                context = nullptr;
            }
        }
        if (!context) {
            FreeClientTls();
            Queue(Kind::Closed, "could not create the WebSocket context");
            return;
        }
        address = numericAddress;
        host = url.host;
        target = url.Target();
        lws_client_connect_info connect;
        std::memset(&connect, 0, sizeof connect);
        connect.context = context;
        connect.address = address.c_str();
        connect.port = url.port;
        // The certificate is checked against the host name we were given, not the resolved address.
        connect.ssl_connection = url.IsSecure() ? LCCSCF_USE_SSL : 0;
        connect.path = target.c_str();
        connect.host = host.c_str();
        connect.origin = host.c_str();
        connect.protocol = nullptr;
        connect.local_protocol_name = Protocols[0].name;
        connect.alpn = "http/1.1";
        connect.pwsi = &wsi;
        if (!lws_client_connect_via_info(&connect)) {
            wsi = nullptr;
            if (!ended) Queue(Kind::Closed, "could not start connecting to " + url.host);
        }
    }

    void Queue(Kind kind, std::string bytes = {}, bool binary = false, bool final = true) {
        if (ended || finishing) return;
        if (kind == Kind::Closed) ended = true;
        events.push_back(Event{kind, std::move(bytes), binary, final});
    }

    void Dispatch() {
        while (!events.empty() && !userClosed) {
            Event event = std::move(events.front());
            events.pop_front();
            switch (event.kind) {
                case Kind::Open: {
                    auto fn = handlers.onOpen;
                    if (fn) RunGuarded("WebSocket open", fn);
                    break;
                }
                case Kind::Data: {
                    auto fn = handlers.onData;
                    if (fn) RunGuarded("WebSocket data", [&] { fn(event.bytes, event.binary, event.final); });
                    break;
                }
                case Kind::Closed: {
                    auto fn = handlers.onClosed;
                    handlers = {};
                    if (fn) RunGuarded("WebSocket closed", [&] { fn(event.bytes); });
                    break;
                }
            }
        }
    }

    void Send(std::string text) {
        if (userClosed || ended) return;
        outgoing.push_back(std::move(text));
        if (wsi && established) lws_callback_on_writable(wsi);
    }

    void Close() {
        if (userClosed) return;
        userClosed = true;
        handlers = {};
        events.clear();
        closeDeadline = -1;  // set by the next pump: the main loop may already be gone
        if (wsi && established && !ended) {
            closeRequested = true;
            lws_callback_on_writable(wsi);
        }
    }

    void Finish() {
        if (finishing) return;
        pump.Dispose();
        DestroyContext();
    }

    void DestroyContext() {
        if (context) {
            finishing = true;
            auto* c = context;
            context = nullptr;
            lws_context_destroy(c);
            wsi = nullptr;
        }
        FreeClientTls();
    }

    // Only once the lws context that used it is destroyed.
    void FreeClientTls() {
        if (!clientTls) return;
        SSL_CTX_free(clientTls);
        clientTls = nullptr;
    }

    int OnCallback(lws* socket, lws_callback_reasons reason, void* user, void* in, size_t len) {
        switch (reason) {
            case LWS_CALLBACK_OPENSSL_PERFORM_SERVER_CERT_VERIFICATION:
                // Only notes why the library refused a certificate; the verdict stays the library's.
                if (len == 0 && user) {
                    auto* store = static_cast<X509_STORE_CTX*>(user);
                    certificateProblem = X509_verify_cert_error_string(X509_STORE_CTX_get_error(store));
                }
                break;
            case LWS_CALLBACK_CLIENT_APPEND_HANDSHAKE_HEADER: {
                auto** p = static_cast<unsigned char**>(in);
                unsigned char* end = *p + len;
                for (const auto& [name, value] : upgrade.headers) {
                    std::string key = name + ":";
                    if (lws_add_http_header_by_name(socket, reinterpret_cast<const unsigned char*>(key.c_str()),
                                                    reinterpret_cast<const unsigned char*>(value.data()),
                                                    static_cast<int>(value.size()), p, end)) {
                        return -1;
                    }
                }
                break;
            }
            case LWS_CALLBACK_CLIENT_ESTABLISHED:
                established = true;
                Queue(Kind::Open);
                if (!outgoing.empty() || closeRequested) lws_callback_on_writable(socket);
                break;
            case LWS_CALLBACK_CLIENT_RECEIVE:
                Queue(Kind::Data, std::string(static_cast<const char*>(in), len), lws_frame_is_binary(socket) != 0,
                      lws_is_final_fragment(socket) != 0);
                break;
            case LWS_CALLBACK_CLIENT_WRITEABLE:
                if (closeRequested) {
                    lws_close_reason(socket, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
                    return -1;
                }
                if (!outgoing.empty()) {
                    std::string text = std::move(outgoing.front());
                    outgoing.pop_front();
                    std::vector<unsigned char> buffer(LWS_PRE + text.size());
                    std::memcpy(buffer.data() + LWS_PRE, text.data(), text.size());
                    // The library keeps what the socket could not take yet and sends it before the next
                    // writeable callback.
                    if (lws_write(socket, buffer.data() + LWS_PRE, text.size(), LWS_WRITE_TEXT) < 0) {
                        Queue(Kind::Closed, "write failed");
                        return -1;
                    }
                    if (!outgoing.empty()) lws_callback_on_writable(socket);
                }
                break;
            case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
                if (len >= 2) {
                    const auto* bytes = static_cast<const unsigned char*>(in);
                    peerClose = "closed by the server (code " + std::to_string((bytes[0] << 8) | bytes[1]);
                    if (len > 2) peerClose += ", " + std::string(reinterpret_cast<const char*>(bytes + 2), len - 2);
                    peerClose += ")";
                }
                break;
            case LWS_CALLBACK_CLIENT_CONNECTION_ERROR: {
                std::string text = in ? std::string(static_cast<const char*>(in), strnlen(static_cast<const char*>(in), 512))
                                      : std::string("connection error");
                const unsigned int status = lws_http_client_http_response(socket);
                if (status > 0 && status != 101) {
                    text += " (Status Code: " + std::to_string(status) + "-" +
                            std::string(HttpStatusPhrase(static_cast<int>(status))) + ")";
                }
                if (!certificateProblem.empty()) text += " (certificate refused: " + certificateProblem + ")";
                if (socket == wsi) wsi = nullptr;
                Queue(Kind::Closed, "connection failed: " + text);
                break;
            }
            case LWS_CALLBACK_CLIENT_CLOSED:
                if (socket == wsi) wsi = nullptr;
                Queue(Kind::Closed, peerClose.empty() ? std::string("connection closed") : peerClose);
                break;
            case LWS_CALLBACK_WSI_DESTROY:
                if (socket == wsi) {
                    wsi = nullptr;
                    Queue(Kind::Closed, "connection closed");
                }
                break;
            default:
                break;
        }
        return 0;
    }

    MainLoop& loop;
    HttpRequest upgrade;
    WebSocketHandlers handlers;
    std::string caFile;
    HubUrl url;
    std::string address;
    std::string host;
    std::string target;
    std::unique_ptr<LwsHostResolver> resolver;
    lws_context* context = nullptr;
    SSL_CTX* clientTls = nullptr;
    lws* wsi = nullptr;
    std::deque<std::string> outgoing;
    std::deque<Event> events;
    std::string peerClose;
    std::string certificateProblem;
    Subscription pump;
    double closeDeadline = 0;
    bool established = false;
    bool closeRequested = false;
    bool userClosed = false;
    bool ended = false;
    bool finishing = false;
};

namespace {

int Callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
    lws_context* context = lws_get_context(wsi);
    auto* session = context ? static_cast<LwsWebSocket::Session*>(lws_context_user(context)) : nullptr;
    if (!session) return 0;
    int result = 0;
    // Nothing may throw into the C library.
    RunGuarded("WebSocket callback", [&] { result = session->OnCallback(wsi, reason, user, in, len); });
    return result;
}

}  // namespace

LwsWebSocket::LwsWebSocket(const HttpRequest& upgrade, WebSocketHandlers handlers, std::string extraCaFile,
                           MainLoop& loop)
    : session(std::make_shared<Session>(loop, upgrade, std::move(handlers), std::move(extraCaFile))) {
    session->Start();
}

LwsWebSocket::~LwsWebSocket() { session->Close(); }

void LwsWebSocket::Send(std::string text) { session->Send(std::move(text)); }

void LwsWebSocket::Close() { session->Close(); }

}  // namespace Engine
