/*
 * Answers HTTP/1.1 requests on a loopback port, plain or over TLS, from threads inside the test
 * program. One thread accepts connections and gives each a worker, which reads a request, records
 * it, takes the next script entry or asks the responder, writes the answer and goes on until
 * either side ends the connection. The script is used up across all connections in the order their
 * requests are recorded. One lock guards what workers, acceptor and test share, beside an atomic
 * stop flag and byte count. Destruction raises the flag and joins the acceptor before the workers.
 */
#include "TST/tst_HttpServer.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tst
{
namespace
{
// In milliseconds: the longest a waiting thread goes without looking at the stop flag, so it
// bounds how long an idle server takes to end.
constexpr int gcPollSlice = 50;
// Counted afresh in each Read, so a client that sends slowly but steadily is not cut off.
constexpr std::chrono::seconds gcIdleLimit{20};
// Tested before a read, not after: a header can pass it by up to one read buffer if its blank line
// comes in that last read.
constexpr std::size_t gcHeaderLimit = 64 * 1024;

const char* ReasonOf(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 407:
        return "Proxy Authentication Required";
    default:
        return "Status";
    }
}

// The free function is part of the type, so the pointers below store no deleter and need none
// passed when they are made.
template <typename T, void (*Free)(T*)> struct Deleter_t
{
    void operator()(T* p) const { Free(p); }
};
using Key_t = std::unique_ptr<EVP_PKEY, Deleter_t<EVP_PKEY, EVP_PKEY_free>>;
using Cert_t = std::unique_ptr<X509, Deleter_t<X509, X509_free>>;
using Bio_t = std::unique_ptr<BIO, Deleter_t<BIO, BIO_free_all>>;

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificates: ") + what);
}

// The bytes belong to the memory BIO, so they are copied into the string before the BIO is freed
// on return. The writer must answer 1 for success.
std::string Pem(const std::function<int(BIO*)>& write)
{
    Bio_t bio(BIO_new(BIO_s_mem()));
    Check(bio && write(bio.get()) == 1, "PEM");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

// The value is in OpenSSL's configuration syntax, where a leading "critical," sets the critical
// flag. The issuer is the certificate itself when that is self-signed.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Check(extension != nullptr, "extension");
    // The certificate takes a copy, at the end of its list (-1), so the extension made here is
    // still to be freed.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// Without an issuer and its key the certificate is self-signed; the two are to be given, or left
// null, together.
Cert_t MakeCertificate(EVP_PKEY* key, const char* name, X509* issuer, EVP_PKEY* issuerKey,
                       bool isCa, long serial)
{
    Cert_t cert(X509_new());
    Check(cert != nullptr, "X509_new");
    // Versions count from zero: 2 means X.509 v3, the version that has extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago until a day ahead, relative to now, so the certificates do not age
    // with the code.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* subject = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
    // The subject must be set by now: a self-signed certificate copies its own as the issuer's
    // name.
    X509* signer = issuer != nullptr ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (isCa)
    {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    else
    {
        AddExtension(cert.get(), signer, NID_basic_constraints, "CA:FALSE");
        // Clients match the host they asked for against these names, so both spellings of the
        // loopback host are listed.
        AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Signing comes last because the signature covers all fields set above. X509_sign answers the
    // signature's length, hence the test for more than 0.
    Check(X509_sign(cert.get(), issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "sign");
    return cert;
}

// A connection's byte stream, plain or TLS.
class Stream_t
{
public:
    // Takes over the descriptor. The handshake runs here, on the worker's thread, so a slow one
    // does not hold up the accepting of others; its failure does not throw but shows in Usable().
    Stream_t(int fd, SSL_CTX* tls) : mFd(fd)
    {
        if (tls == nullptr)
            return;
        mSsl = SSL_new(tls);
        SSL_set_fd(mSsl, fd);
        mHandshakeOk = SSL_accept(mSsl) == 1;
    }
    ~Stream_t()
    {
        if (mSsl != nullptr)
        {
            // The closing alert needs the descriptor still open. SSL_free leaves a descriptor
            // given by SSL_set_fd open, so it is closed separately afterwards.
            SSL_shutdown(mSsl);
            SSL_free(mSsl);
        }
        ::close(mFd);
    }
    bool Usable() const { return mSsl == nullptr || mHandshakeOk; }
    // Waits for bytes until stop or the idle limit; 0 at the end.
    long Read(char* buffer, std::size_t size, const std::atomic<bool>& stop)
    {
        const auto start = std::chrono::steady_clock::now();
        while (!stop && std::chrono::steady_clock::now() - start < gcIdleLimit)
        {
            // Bytes that OpenSSL has already decrypted are out of the socket, where poll would not
            // see them: waiting then could stall with data at hand.
            if (mSsl == nullptr || SSL_pending(mSsl) == 0)
            {
                pollfd entry{mFd, POLLIN, 0};
                if (poll(&entry, 1, gcPollSlice) <= 0)
                    continue;
            }
            if (mSsl != nullptr)
            {
                const int count = SSL_read(mSsl, buffer, static_cast<int>(size));
                // A close and an error both answer 0, as do the idle limit and the stop flag;
                // callers end the connection on any of them.
                return count > 0 ? count : 0;
            }
            const ssize_t count = ::recv(mFd, buffer, size, 0);
            return count > 0 ? count : 0;
        }
        return 0;
    }
    bool Write(const char* data, std::size_t size)
    {
        while (size > 0)
        {
            // Either call may take fewer bytes than offered, hence the loop. MSG_NOSIGNAL covers
            // the plain socket; for TLS, Serve blocks the signal.
            const long count = mSsl != nullptr ? SSL_write(mSsl, data, static_cast<int>(size))
                                               : ::send(mFd, data, size, MSG_NOSIGNAL);
            if (count <= 0)
                return false;
            data += count;
            size -= static_cast<std::size_t>(count);
        }
        return true;
    }
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }

private:
    int mFd;
    SSL* mSsl = nullptr;
    bool mHandshakeOk = false;
};

bool SameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}
} // namespace

// The first of several headers of the same name wins. A missing header and an empty one both give
// an empty string; HasHeader tells them apart.
std::string HttpRequest_t::Header(const std::string& name) const
{
    for (const auto& [key, value] : mHeaders)
        if (SameNoCase(key, name))
            return value;
    return {};
}

bool HttpRequest_t::HasHeader(const std::string& name) const
{
    for (const auto& header : mHeaders)
        if (SameNoCase(header.first, name))
            return true;
    return false;
}

// Makes new keys on each call. When self-signed, the server's certificate is not signed by the CA,
// which is still returned, so a client that trusts just that CA refuses the server.
TestCertificates_t TestCertificates_t::Make(bool selfSigned)
{
    const Key_t caKey(EVP_EC_gen("P-256"));
    const Key_t serverKey(EVP_EC_gen("P-256"));
    Check(caKey && serverKey, "keys");
    const Cert_t ca = MakeCertificate(caKey.get(), "Kelvane Test CA", nullptr, nullptr, true, 1);
    const Cert_t server =
        selfSigned ? MakeCertificate(serverKey.get(), "127.0.0.1", nullptr, nullptr, false, 2)
                   : MakeCertificate(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), false, 2);
    TestCertificates_t result;
    result.mCaCertificate = Pem([&](BIO* bio) { return PEM_write_bio_X509(bio, ca.get()); });
    result.mServerCertificate =
        Pem([&](BIO* bio) { return PEM_write_bio_X509(bio, server.get()); });
    result.mServerKey = Pem(
        [&](BIO* bio) {
            return PEM_write_bio_PrivateKey(bio, serverKey.get(), nullptr, nullptr, 0, nullptr,
                                            nullptr);
        });
    return result;
}

struct HttpServer_t::Impl_t
{
    std::vector<HttpAnswer_t> mScript;
    HttpResponder_t mResponder;
    std::size_t mNext = 0;
    std::vector<HttpRequest_t> mRequests;
    std::size_t mConnections = 0;
    // Body bytes alone, without headers and chunk framing; atomic because workers add to it
    // without the lock.
    std::atomic<std::uint64_t> mBodyBytesSent{0};
    // Guards mNext, mRequests and mConnections, and mWorkers while the acceptor runs.
    mutable std::mutex mLock;
    std::atomic<bool> mStop{false};
    int mListener = -1;
    std::uint16_t mPort = 0;
    SSL_CTX* mTls = nullptr;
    std::thread mAcceptor;
    // Finished workers stay here too, until the destructor joins them.
    std::vector<std::thread> mWorkers;

    void Accept()
    {
        while (!mStop)
        {
            pollfd entry{mListener, POLLIN, 0};
            if (poll(&entry, 1, gcPollSlice) <= 0)
                continue;
            const int fd = ::accept(mListener, nullptr, nullptr);
            if (fd < 0)
                continue;
            // Header and body go in separate writes: no wait for the client's delayed ACK.
            const int noDelay = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
            // The connection is counted before its worker starts, so a recorded request always
            // belongs to a connection already counted.
            const std::lock_guard<std::mutex> lock(mLock);
            ++mConnections;
            mWorkers.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Sleeps in short steps, so that a long delay in an answer does not hold up the server's end.
    // False means the server is stopping; a time of zero returns at once.
    bool Pause(std::chrono::milliseconds time) const
    {
        const auto end = std::chrono::steady_clock::now() + time;
        while (!mStop && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !mStop;
    }

    // Reads one request; false at the end of the connection.
    bool ReadRequest(Stream_t& stream, std::string& pending, HttpRequest_t& request)
    {
        // Bytes left over from the previous request are searched first: a client may send the next
        // request before it has the answer.
        std::size_t end = 0;
        char buffer[16384];
        while ((end = pending.find("\r\n\r\n")) == std::string::npos)
        {
            if (pending.size() > gcHeaderLimit)
                return false;
            const long count = stream.Read(buffer, sizeof buffer, mStop);
            if (count <= 0)
                return false;
            pending.append(buffer, static_cast<std::size_t>(count));
        }
        const std::string head = pending.substr(0, end);
        pending.erase(0, end + 4);
        std::size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const std::size_t space = first.find(' ');
        request.mMethod = first.substr(0, space);
        // The target lies between the first and the last space: in "GET /a HTTP/1.1" these are at
        // 3 and 6, which gives the 2 characters from 4, "/a".
        request.mTarget = first.substr(space + 1, first.rfind(' ') - space - 1);
        // The head was cut before its blank line, so its last line has no line end: lineEnd is
        // then npos, the line runs to the end of the head and the loop stops.
        while (lineEnd != std::string::npos)
        {
            const std::size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line = head.substr(start, lineEnd - start);
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            std::string value = line.substr(colon + 1);
            // A value of nothing but spaces becomes empty, as the search then gives npos and all
            // is erased.
            value.erase(0, value.find_first_not_of(' '));
            request.mHeaders.emplace_back(line.substr(0, colon), value);
        }
        const std::string length = request.Header("Content-Length");
        const std::size_t size = length.empty() ? 0 : std::stoul(length);
        // Part or all of the body may have come in with the header and is already in pending.
        while (pending.size() < size)
        {
            const long count = stream.Read(buffer, sizeof buffer, mStop);
            if (count <= 0)
                return false;
            pending.append(buffer, static_cast<std::size_t>(count));
        }
        request.mBody = pending.substr(0, size);
        // What follows the body is the start of the next request and stays for the next call.
        pending.erase(0, size);
        return true;
    }

    // False when the connection is to be closed.
    bool Answer(Stream_t& stream, const HttpAnswer_t& answer, bool head)
    {
        if (!Pause(answer.mDelay))
            return false;
        // A generated size above 0 takes precedence over the body given as text.
        const std::string body =
            answer.mGeneratedBodySize > 0 ? GeneratedBody(answer.mGeneratedBodySize) : answer.mBody;
        std::string header =
            "HTTP/1.1 " + std::to_string(answer.mStatus) + " " + ReasonOf(answer.mStatus) + "\r\n";
        bool hasLength = false;
        for (const auto& [name, value] : answer.mHeaders)
        {
            header += name + ": " + value + "\r\n";
            // A Content-Length of the answer's own replaces the computed one, so a test can
            // announce another length than it sends.
            hasLength = hasLength || SameNoCase(name, "Content-Length");
        }
        if (answer.mChunked)
            header += "Transfer-Encoding: chunked\r\n";
        else if (!hasLength)
            header += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        header += "\r\n";
        if (!stream.Write(header) || !Pause(answer.mBodyDelay))
            return false;
        // An answer to HEAD carries the length the body would have, but no body; the connection
        // stays open.
        if (head)
            return true;
        // A body of 100000 bytes with mCloseAfter at 70000 goes out as 65536 and 4464 bytes; then
        // the connection stalls for mStall and is closed.
        const std::size_t sent = std::min(body.size(), answer.mCloseAfter);
        constexpr std::size_t scChunk = 65536;
        for (std::size_t at = 0; at < sent; at += scChunk)
        {
            const std::size_t size = std::min(scChunk, sent - at);
            if (answer.mChunked)
            {
                char prefix[32];
                // Chunk sizes are written in hexadecimal: 65536 goes out as "10000".
                std::snprintf(prefix, sizeof prefix, "%zx\r\n", size);
                if (!stream.Write(prefix))
                    return false;
            }
            if (!stream.Write(body.data() + at, size))
                return false;
            // Added once the write has succeeded: this counts bytes handed to the connection, not
            // bytes the client has read.
            mBodyBytesSent += size;
            if (answer.mChunked && !stream.Write("\r\n"))
                return false;
        }
        if (sent < body.size())
        {
            Pause(answer.mStall);
            return false;
        }
        // The chunk of size zero ends a chunked body, whose header gives no length; an empty body
        // consists of it alone.
        return !answer.mChunked || stream.Write("0\r\n\r\n");
    }

    void Serve(int fd)
    {
        // A TLS write to a client that has gone raises SIGPIPE, which would end the test
        // program: blocked on this thread, the write fails with EPIPE instead.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        // Owns the descriptor from here on, so every return below closes the connection.
        Stream_t stream(fd, mTls);
        if (!stream.Usable())
            return;
        std::string pending;
        HttpRequest_t request;
        while (!mStop && ReadRequest(stream, pending, request))
        {
            HttpAnswer_t answer;
            {
                // Recording and choosing under one lock keeps the two in step: the request at
                // index i of Requests() gets script entry i. The lock is released before
                // answering, so a delayed answer does not block other connections.
                const std::lock_guard<std::mutex> lock(mLock);
                mRequests.push_back(request);
                if (mNext < mScript.size())
                    answer = mScript[mNext++];
                else
                    answer.mStatus = 500;
            }
            // Called outside the lock, so connections served at the same time may call the
            // responder at the same time; it must guard what it shares.
            if (mResponder)
                answer = mResponder(request);
            if (!Answer(stream, answer, request.mMethod == "HEAD"))
                return;
            // ReadRequest appends headers, so without a new request those of the last one would be
            // carried over.
            request = HttpRequest_t();
        }
    }
};

HttpServer_t::HttpServer_t(std::vector<HttpAnswer_t> script)
    : HttpServer_t(std::move(script), TestCertificates_t())
{
}

HttpServer_t::HttpServer_t(HttpResponder_t responder)
    : HttpServer_t(std::vector<HttpAnswer_t>(), TestCertificates_t())
{
    mImpl->mResponder = std::move(responder);
}

// An empty server certificate means plain HTTP. The constructor throws when the TLS context cannot
// be set up or the port cannot be had.
HttpServer_t::HttpServer_t(std::vector<HttpAnswer_t> script, const TestCertificates_t& certificates)
    : mImpl(std::make_unique<Impl_t>())
{
    mImpl->mScript = std::move(script);
    if (!certificates.mServerCertificate.empty())
    {
        mImpl->mTls = SSL_CTX_new(TLS_server_method());
        Bio_t certBio(BIO_new_mem_buf(certificates.mServerCertificate.data(),
                                      static_cast<int>(certificates.mServerCertificate.size())));
        Bio_t keyBio(BIO_new_mem_buf(certificates.mServerKey.data(),
                                     static_cast<int>(certificates.mServerKey.size())));
        const Cert_t cert(PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr));
        const Key_t key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
        // The context takes its own references to the certificate and the key, so both may be
        // released at the end of this block.
        Check(mImpl->mTls && cert && key && SSL_CTX_use_certificate(mImpl->mTls, cert.get()) == 1 &&
                  SSL_CTX_use_PrivateKey(mImpl->mTls, key.get()) == 1,
              "server context");
    }
    mImpl->mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which lets the system choose a free one; getsockname then tells which, so
    // servers can run side by side.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (mImpl->mListener < 0 ||
        ::bind(mImpl->mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(mImpl->mListener, 16) != 0 ||
        ::getsockname(mImpl->mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("test HTTP server: cannot listen on 127.0.0.1");
    mImpl->mPort = ntohs(address.sin_port);
    // Started last, when listener, port and TLS context are set, as its workers use them without
    // the lock.
    mImpl->mAcceptor = std::thread([this] { mImpl->Accept(); });
}

HttpServer_t::~HttpServer_t()
{
    // The acceptor is joined first, since it adds to mWorkers: after that the list can be walked
    // without the lock. Listener and TLS context go once no thread uses them.
    mImpl->mStop = true;
    mImpl->mAcceptor.join();
    for (std::thread& worker : mImpl->mWorkers)
        worker.join();
    ::close(mImpl->mListener);
    if (mImpl->mTls != nullptr)
        SSL_CTX_free(mImpl->mTls);
}

std::uint16_t HttpServer_t::Port() const
{
    return mImpl->mPort;
}

// The path follows the port directly, so it must begin with a slash.
std::string HttpServer_t::Url(const std::string& path) const
{
    return std::string(mImpl->mTls != nullptr ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(mImpl->mPort) + path;
}

// A copy, as workers may go on adding. A request is recorded before its answer is written, so a
// client that has its answer finds its request here.
std::vector<HttpRequest_t> HttpServer_t::Requests() const
{
    const std::lock_guard<std::mutex> lock(mImpl->mLock);
    return mImpl->mRequests;
}

std::size_t HttpServer_t::Connections() const
{
    const std::lock_guard<std::mutex> lock(mImpl->mLock);
    return mImpl->mConnections;
}

std::uint64_t HttpServer_t::BodyBytesSent() const
{
    return mImpl->mBodyBytesSent;
}

// The same size always gives the same bytes, so a test can compute what it expects. The letters
// begin "ahovc"; the term i / 251 moves the pattern on by one letter every 251 bytes, so that it
// does not simply repeat every 26 and a shifted or lost piece is more likely to show.
std::string HttpServer_t::GeneratedBody(std::size_t size)
{
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return body;
}
} // namespace tst
