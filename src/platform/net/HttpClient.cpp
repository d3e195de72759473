#include "platform/net/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/CurlLibrary.h"
#include "platform/time/Scheduler.h"

namespace platform {

namespace {

// The unsigned char parameter matters: tolower() is undefined for negative values, which bytes
// above 127 can be in a plain char.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The scheme of an absolute http or https address, lower case; empty for anything else.
std::string httpScheme(const CurlLibrary& curl, const std::string& url) {
    CURLU* parsed = curl.url();
    std::string scheme;
    if (parsed && curl.urlSet(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* part = nullptr;
        char* host = nullptr;
        if (curl.urlGet(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK &&
            curl.urlGet(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host) {
            scheme = lower(part);
        }
        curl.free(part);
        curl.free(host);
    }
    curl.urlCleanup(parsed);
    return scheme == "http" || scheme == "https" ? scheme : std::string();
}

HttpResult failure(HttpErrorKind kind, HttpErrorCode code, std::string message) {
    HttpResult result;
    result.kind = kind;
    result.code = code;
    result.message = std::move(message);
    return result;
}

// Sorts a finished transfer's curl code into the two kinds of error callers tell apart.
void classify(CURLcode code, HttpResult& result) {
    // The IO codes break out to the common line at the end; the TLS group returns early to keep
    // its SECURITY kind. CURLE_OK leaves the result as it was.
    switch (code) {
        case CURLE_OK:
            return;
        case CURLE_URL_MALFORMAT:
            result.code = HttpErrorCode::BAD_URL;
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            result.code = HttpErrorCode::RESOLVE_FAILED;
            break;
        case CURLE_COULDNT_CONNECT:
            result.code = HttpErrorCode::CONNECTION_REFUSED;
            break;
        case CURLE_OPERATION_TIMEDOUT:
            result.code = HttpErrorCode::TIMEOUT;
            break;
        // The connection closed before the announced length had arrived.
        case CURLE_PARTIAL_FILE:
            result.code = HttpErrorCode::TRUNCATED;
            break;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:  // also an HTTP/0.9 answer, which is refused
        case CURLE_GOT_NOTHING:
        case CURLE_BAD_CONTENT_ENCODING:
            result.code = HttpErrorCode::BAD_RESPONSE;
            break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
            result.kind = HttpErrorKind::SECURITY;
            result.code = HttpErrorCode::TLS;
            return;
        // Includes the write error that onWrite provokes; finish() then replaces the message for
        // that case.
        default:
            result.code = HttpErrorCode::OTHER;
            break;
    }
    result.kind = HttpErrorKind::IO;
}

}  // namespace

struct HttpClient::Impl : std::enable_shared_from_this<HttpClient::Impl> {
    // A request as the worker sees it.
    struct Transfer {
        Id id = 0;
        HttpRequest request;
        // The address now being fetched; a redirect replaces it.
        std::string url;
        // Scheme of the address, in lower case, which a redirect has to keep.
        std::string scheme;
        CURL* easy = nullptr;
        std::vector<std::uint8_t> body;
        // Tells a body over the limit from other write errors, which curl reports with the same
        // code.
        bool tooLarge = false;
        int redirects = 0;
        // The last progress pair posted. No real count is -1, so the first report is not mistaken
        // for a repeat.
        curl_off_t postedLoaded = -1;
        curl_off_t postedTotal = -1;
        std::weak_ptr<const void> owner;
        // Needed beside `owner` because an empty weak_ptr also counts as expired, and a request
        // without an owner must not look abandoned.
        bool hasOwner = false;
        // The same flag as in Pending, set on the main thread and read on the worker.
        std::shared_ptr<std::atomic<bool>> cancelled;
        // Set in begin(); curl's static callbacks receive just the Transfer and reach the Impl
        // through this.
        Impl* impl = nullptr;
        // curl writes into this buffer during the transfer, so it has to live as long as `easy`.
        char errorText[CURL_ERROR_SIZE] = {};
    };

    // The main thread's record of a request.
    struct Pending {
        Callbacks callbacks;
        std::weak_ptr<const void> owner;
        bool hasOwner = false;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };

    // Main-thread state.
    Id nextId = 1;
    // Holds a request from start() until its result is delivered or it is dropped; isActive() and
    // inFlight() are answered from here.
    std::map<Id, Pending> pending;
    bool shutDown = false;

    // Handed from the main thread to the worker under `mutex`.
    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> incoming;
    // Ids dropped on the main thread whose transfers the worker has still to release.
    std::vector<Id> cancels;
    bool stopping = false;

    // Set under `mutex` by a worker that found no libcurl: what comes later fails at once.
    bool unavailable = false;

    // libcurl and the multi handle, acquired and made on the main thread before the worker starts
    // and let go there after it has been joined, so that waking the worker never races with the
    // handle's cleanup. The worker thread runs while `curl` is set.
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    std::thread worker;
    // The timer that stops the worker and closes libcurl once nothing has been asked for a while.
    Scheduler::Id idleTimer = 0;

    // Worker state.
    std::map<Id, std::unique_ptr<Transfer>> running;

    // Nothing to wake while no worker runs: a new worker looks at `incoming` before it first waits.
    void wake() {
        if (multi) {
            curl->multiWakeup(multi);
        }
    }

    // ---- worker thread ----

    void post(Scheduler::Task task) { Scheduler::instance().post(std::move(task)); }

    // Hands the outcome to the main thread. The task holds the id rather than the Transfer, which
    // finish() destroys right after posting.
    void postResult(Id id, HttpResult result) {
        std::weak_ptr<Impl> self = weak_from_this();
        post([self, id, result = std::move(result)]() mutable {
            if (auto impl = self.lock()) {
                impl->deliverResult(id, std::move(result));
            }
        });
    }

    void postProgress(Transfer& transfer, curl_off_t loaded, curl_off_t total) {
        // curl calls the progress function repeatedly even when nothing has moved; equal pairs are
        // not worth a task on the main thread.
        if (loaded == transfer.postedLoaded && total == transfer.postedTotal) {
            return;
        }
        transfer.postedLoaded = loaded;
        transfer.postedTotal = total;
        std::weak_ptr<Impl> self = weak_from_this();
        const Id id = transfer.id;
        post([self, id, loaded, total] {
            if (auto impl = self.lock()) {
                impl->deliverProgress(id, loaded, total);
            }
        });
    }

    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // Checked before the bytes are stored. With a limit of 100 and 90 held, a piece of 10 fits
        // and one of 11 stops the transfer.
        if (transfer->body.size() + bytes > transfer->request.maxBodyBytes) {
            transfer->tooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        transfer->body.insert(transfer->body.end(), data, data + bytes);
        return bytes;
    }

    static int onProgress(void* user, curl_off_t total, curl_off_t loaded, curl_off_t, curl_off_t) {
        auto* transfer = static_cast<Transfer*>(user);
        // Only expired() here: locking the owner on this thread could make the worker the one
        // that destroys it.
        if (transfer->cancelled->load() || (transfer->hasOwner && transfer->owner.expired())) {
            return 1;
        }
        if (loaded > 0) {  // nothing to report before the first byte
            transfer->impl->postProgress(*transfer, loaded, total);
        }
        return 0;
    }

    bool configure(Transfer& transfer) {
        CURL* easy = curl->easyInit();
        if (!easy) {
            return false;
        }
        transfer.easy = easy;
        curl->easySetopt(easy, CURLOPT_URL, transfer.url.c_str());
        curl->easySetopt(easy, CURLOPT_PRIVATE, &transfer);
        curl->easySetopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
        curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed by hand, so that a change of scheme is seen and refused.
        curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl->easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(transfer.request.connectTimeoutMs));
        curl->easySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, transfer.request.lowSpeedLimit);
        curl->easySetopt(easy, CURLOPT_LOW_SPEED_TIME, transfer.request.lowSpeedTimeS);
        curl->easySetopt(easy, CURLOPT_TIMEOUT_MS,
                         long(std::max<std::int64_t>(0, transfer.request.timeoutMs)));
        curl->easySetopt(easy, CURLOPT_USERAGENT, "Tornevik/0.1");
        curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onWrite);
        curl->easySetopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl->easySetopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl->easySetopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
        curl->easySetopt(easy, CURLOPT_XFERINFODATA, &transfer);
        return curl->multiAddHandle(multi, easy) == CURLM_OK;
    }

    void release(Transfer& transfer) {
        if (transfer.easy) {
            curl->multiRemoveHandle(multi, transfer.easy);
            curl->easyCleanup(transfer.easy);
            transfer.easy = nullptr;
        }
    }

    void begin(std::unique_ptr<Transfer> transfer) {
        if (transfer->cancelled->load()) {
            return;
        }
        transfer->scheme = httpScheme(*curl, transfer->url);
        if (transfer->scheme.empty()) {
            postResult(transfer->id, failure(HttpErrorKind::IO, HttpErrorCode::BAD_URL,
                                             "not an http or https address: " + transfer->url));
            return;
        }
        transfer->impl = this;
        if (!configure(*transfer)) {
            release(*transfer);
            postResult(transfer->id,
                       failure(HttpErrorKind::IO, HttpErrorCode::OTHER, "curl refused the transfer"));
            return;
        }
        const Id id = transfer->id;
        running.emplace(id, std::move(transfer));
    }

    // Returns true when the transfer goes on with a redirect.
    bool followRedirect(Transfer& transfer, HttpResult& result) {
        long status = 0;
        curl->easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        curl->easyGetinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
        if (status < 300 || status >= 400 || !location) {
            return false;
        }
        const std::string next = location;
        if (httpScheme(*curl, next) != transfer.scheme) {
            result = failure(HttpErrorKind::SECURITY, HttpErrorCode::REDIRECT_SCHEME,
                             "redirect from " + transfer.url + " to " + next + " refused");
            result.status = int(status);
            result.url = transfer.url;
            return false;
        }
        if (transfer.redirects >= HttpRequest::MAX_REDIRECTS) {
            result = failure(HttpErrorKind::IO, HttpErrorCode::TOO_MANY_REDIRECTS, "too many redirects");
            result.status = int(status);
            return false;
        }
        ++transfer.redirects;
        transfer.url = next;
        transfer.body.clear();
        transfer.postedLoaded = transfer.postedTotal = -1;
        curl->multiRemoveHandle(multi, transfer.easy);
        curl->easySetopt(transfer.easy, CURLOPT_URL, transfer.url.c_str());
        curl->multiAddHandle(multi, transfer.easy);
        return true;
    }

    void finish(Transfer& transfer, CURLcode code) {
        HttpResult result;
        if (code == CURLE_OK && followRedirect(transfer, result)) {
            return;
        }
        const Id id = transfer.id;
        if (result.ok()) {
            long status = 0;
            curl->easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
            result.status = int(status);
            result.url = transfer.url;
            classify(code, result);
            if (transfer.tooLarge) {
                result.kind = HttpErrorKind::IO;
                result.code = HttpErrorCode::OTHER;
                result.message =
                    "the answer is larger than " + std::to_string(transfer.request.maxBodyBytes) + " bytes";
            } else if (!result.ok()) {
                result.message = transfer.errorText[0] ? transfer.errorText : curl->easyStrerror(code);
            } else if (status >= 400) {
                result.kind = HttpErrorKind::IO;
                result.code = HttpErrorCode::HTTP_STATUS;
                result.message = "HTTP status " + std::to_string(status) + " for " + transfer.url;
            }
            if (result.ok()) {
                // The last report always shows the whole body.
                const auto size = curl_off_t(transfer.body.size());
                postProgress(transfer, size, std::max<curl_off_t>(transfer.postedTotal, size));
            }
            result.body = std::move(transfer.body);
        }
        release(transfer);
        if (!transfer.cancelled->load()) {
            postResult(id, std::move(result));
        }
        running.erase(id);
    }

    // Without libcurl every transfer fails, those waiting now and those asked for later.
    void failEverything() {
        std::deque<std::unique_ptr<Transfer>> waiting;
        {
            std::lock_guard lock(mutex);
            unavailable = true;
            waiting.swap(incoming);
        }
        for (auto& transfer : waiting) {
            postResult(transfer->id, unavailableResult());
        }
    }

    static HttpResult unavailableResult() {
        return failure(HttpErrorKind::IO, HttpErrorCode::OTHER,
                       std::string("no network: ") + CurlLibrary::error());
    }

    // Runs with `curl` and `multi` set by the thread that started it.
    void workerLoop() {
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> added;
            std::vector<Id> cancelled;
            {
                std::lock_guard lock(mutex);
                if (stopping) {
                    break;
                }
                added.swap(incoming);
                cancelled.swap(cancels);
            }
            for (auto& transfer : added) {
                begin(std::move(transfer));
            }
            for (Id id : cancelled) {
                auto found = running.find(id);
                if (found != running.end()) {
                    release(*found->second);
                    running.erase(found);
                }
            }
            int active = 0;
            curl->multiPerform(multi, &active);
            int left = 0;
            while (CURLMsg* message = curl->multiInfoRead(multi, &left)) {
                if (message->msg != CURLMSG_DONE) {
                    continue;
                }
                Transfer* transfer = nullptr;
                curl->easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
                if (transfer) {
                    finish(*transfer, message->data.result);
                }
            }
            curl->multiPoll(multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& [id, transfer] : running) {
            release(*transfer);
        }
        running.clear();
    }

    // ---- main thread ----

    // The clients whose worker runs. libcurl's TLS library cleans itself up at the process's exit
    // by a handler it registers when libcurl is first initialised; the handler registered right
    // after that one runs before it and stops these workers, which may be in a transfer still.
    static std::vector<Impl*>& runningClients() {
        static auto* clients = new std::vector<Impl*>;  // never destroyed: read at exit
        return *clients;
    }

    static void stopRunningClients() {
        const std::vector<Impl*> clients = runningClients();
        for (Impl* client : clients) {
            client->shutdown();
        }
    }

    void startWorker() {
        if (curl || shutDown || unavailable) {
            return;
        }
        // Loaded and initialised on this thread, so that the exit handler below is registered
        // after the TLS library's own, with nothing in between. A later load finds OpenSSL still
        // initialised (it keeps itself loaded), so that order holds for the whole run.
        const CurlLibrary* library = CurlLibrary::acquire();
        static bool stopsAtExit = false;
        if (library && !stopsAtExit) {
            stopsAtExit = std::atexit(stopRunningClients) == 0;
        }
        if (!library) {
            failEverything();
            return;
        }
        CURLM* handle = library->multiInit();
        if (!handle) {
            CurlLibrary::release();
            failEverything();
            return;
        }
        curl = library;
        multi = handle;
        runningClients().push_back(this);
        worker = std::thread([this] { workerLoop(); });
    }

    // Joins the worker, then lets go of what it used: the transfers it still ran are released by
    // the worker itself, those it never began are dropped (only cancelled ones are left when the
    // client is idle). The thread ends before libcurl closes, so that its thread-local state (the
    // TLS library's) is destroyed while the code that destroys it is still there. No thread of
    // libcurl's own outlives the transfers either: a transfer stopped in its name lookup waits for
    // the resolver thread, since CURLOPT_QUICK_EXIT is never set.
    void stopWorker() {
        if (!curl) {
            return;
        }
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake();
        worker.join();
        {
            std::lock_guard lock(mutex);
            stopping = false;
            incoming.clear();
            cancels.clear();
        }
        curl->multiCleanup(multi);
        multi = nullptr;
        curl = nullptr;
        CurlLibrary::release();
        std::vector<Impl*>& clients = runningClients();
        clients.erase(std::remove(clients.begin(), clients.end(), this), clients.end());
    }

    // Called whenever the last outstanding request has been delivered or dropped: the worker
    // stops IDLE_MS later unless something is asked for meanwhile. Each such moment starts the
    // wait anew, so a poll every few hundred milliseconds keeps libcurl loaded.
    void startIdleWait() {
        if (!curl || !pending.empty()) {
            return;
        }
        Scheduler& scheduler = Scheduler::instance();
        scheduler.cancel(idleTimer);
        std::weak_ptr<Impl> self = weak_from_this();
        idleTimer = scheduler.setTimeout(IDLE_MS, [self] {
            if (auto impl = self.lock()) {
                impl->idleTimer = 0;
                impl->stopWhenIdle();
            }
        });
    }

    // Everything is on the main thread: a request asked for in this turn, even by a timer due at
    // the same instant, is in `pending` already and keeps the worker; one asked for later starts
    // a new worker.
    void stopWhenIdle() {
        if (pending.empty()) {
            stopWorker();
        }
    }

    void shutdown() {
        if (shutDown) {
            return;
        }
        shutDown = true;
        for (auto& [id, entry] : pending) {
            entry.cancelled->store(true);
        }
        pending.clear();
        Scheduler::instance().cancel(idleTimer);
        idleTimer = 0;
        stopWorker();
    }

    void deliverProgress(Id id, std::int64_t loaded, std::int64_t total) {
        auto found = pending.find(id);
        // The request was cancelled while this report was waiting in the Scheduler.
        if (found == pending.end()) {
            return;
        }
        if (found->second.hasOwner && found->second.owner.expired()) {
            // With the owner gone nobody wants the rest, so the transfer is stopped as well.
            drop(found);
            return;
        }
        if (auto callback = found->second.callbacks.onProgress) {
            callback(loaded, total);  // a copy: the callback may cancel its own request
        }
    }

    void deliverResult(Id id, HttpResult result) {
        auto found = pending.find(id);
        if (found == pending.end()) {
            return;
        }
        Pending entry = std::move(found->second);
        pending.erase(found);
        if (!entry.hasOwner || !entry.owner.expired()) {
            if (entry.callbacks.onComplete) {
                entry.callbacks.onComplete(result);
            }
        }
        startIdleWait();  // after the callback, which may well ask for the next request
    }

    void drop(std::map<Id, Pending>::iterator found) {
        found->second.cancelled->store(true);
        const Id id = found->first;
        pending.erase(found);
        {
            std::lock_guard lock(mutex);
            cancels.push_back(id);
        }
        wake();
        startIdleWait();
    }
};

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : _impl(std::make_shared<Impl>()) {
    // Made first, so the scheduler outlives the worker that posts to it.
    Scheduler::instance();
}

void HttpClient::hold() {
    _held = true;
}

void HttpClient::release() {
    if (!_held) {
        return;
    }
    _held = false;
    if (!_impl->pending.empty()) {
        _impl->startWorker();
    }
}

bool HttpClient::held() const {
    return _held;
}

// A std::thread destroyed while still joinable would terminate the program, so the worker is
// joined here if nobody called shutdown() earlier.
HttpClient::~HttpClient() {
    shutdown();
}

HttpClient::Id HttpClient::get(const HttpRequest& request, Callbacks callbacks) {
    return start({}, false, request, std::move(callbacks));
}

HttpClient::Id HttpClient::getFor(std::weak_ptr<const void> owner, const HttpRequest& request,
                                  Callbacks callbacks) {
    return start(std::move(owner), true, request, std::move(callbacks));
}

HttpClient::Id HttpClient::start(std::weak_ptr<const void> owner, bool hasOwner, const HttpRequest& request,
                                 Callbacks callbacks) {
    Impl& impl = *_impl;
    if (impl.shutDown) {
        return 0;
    }
    const Id id = impl.nextId++;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->id = id;
    transfer->request = request;
    transfer->url = buildUrl(request.url, request.variables);
    transfer->owner = owner;
    transfer->hasOwner = hasOwner;
    transfer->cancelled = cancelled;
    impl.pending.emplace(id, Impl::Pending{std::move(callbacks), std::move(owner), hasOwner, cancelled});
    bool unavailable = false;
    {
        std::lock_guard lock(impl.mutex);
        unavailable = impl.unavailable;
        if (!unavailable) {
            impl.incoming.push_back(std::move(transfer));
        }
    }
    if (unavailable) {
        impl.postResult(id, Impl::unavailableResult());
    } else if (!_held) {
        impl.startWorker();
        impl.wake();
    }
    return id;
}

// False when the id is unknown, already delivered or dropped. After true, neither callback of the
// request will run.
bool HttpClient::cancel(Id request) {
    auto found = _impl->pending.find(request);
    if (found == _impl->pending.end()) {
        return false;
    }
    _impl->drop(found);
    return true;
}

void HttpClient::cancelAll() {
    // Starts from the front each time because drop() erases the entry it is given.
    while (!_impl->pending.empty()) {
        _impl->drop(_impl->pending.begin());
    }
}

bool HttpClient::isActive(Id request) const {
    return _impl->pending.count(request) > 0;
}

std::size_t HttpClient::inFlight() const {
    // Requests whose owner has gone will deliver nothing; they are not waited for.
    std::size_t count = 0;
    for (const auto& [id, entry] : _impl->pending) {
        if (!entry.hasOwner || !entry.owner.expired()) {
            ++count;
        }
    }
    return count;
}

void HttpClient::shutdown() {
    _impl->shutdown();
}

// Percent-encodes byte by byte, leaving letters, digits and - . _ ~ as they are. A space becomes
// %20 and a UTF-8 é becomes %C3%A9.
std::string HttpClient::encode(const std::string& text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Unsigned, so that c >> 4 stays within 0 to 15 as an index into HEX.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (unreserved || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0x0F]);
        }
    }
    return out;
}

// Adds the variables to the query, ahead of a fragment: "/a?x=1#top" with y=2 gives
// "/a?x=1&y=2#top". Names and values are encoded; the base is taken as it stands.
std::string HttpClient::buildUrl(const std::string& base, const HttpRequest::Variables& variables) {
    if (variables.empty()) {
        return base;
    }
    const std::size_t hash = base.find('#');
    std::string address = base.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? std::string() : base.substr(hash);
    const std::size_t question = address.find('?');
    char separator = '?';
    if (question != std::string::npos) {
        const char last = address.back();
        // No separator is needed after a trailing ? or &, so "/a?" with y=2 gives "/a?y=2".
        separator = (last == '?' || last == '&') ? '\0' : '&';
    }
    for (const auto& [name, value] : variables) {
        if (separator) {
            address.push_back(separator);
        }
        address += encode(name) + "=" + encode(value);
        separator = '&';
    }
    return address + fragment;
}

}  // namespace platform
