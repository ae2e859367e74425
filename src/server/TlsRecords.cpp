#include "TlsRecords.h"

#include <openssl/bio.h>
#include <openssl/err.h>

namespace server {

namespace {

// A write-only BIO that appends to the std::string in its data.
int SinkWrite(BIO* bio, const char* data, int size)
{
    try {
        static_cast<std::string*>(BIO_get_data(bio))->append(data, static_cast<std::size_t>(size));
    } catch (...) {
        return -1;
    }
    return size;
}

long SinkControl(BIO*, int command, long, void*)
{
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

int SinkCreate(BIO* bio)
{
    BIO_set_init(bio, 1);
    return 1;
}

const BIO_METHOD* SinkMethod()
{
    static BIO_METHOD* method = [] {
        BIO_METHOD* made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "tovi sink");
        if (made) {
            BIO_meth_set_write(made, SinkWrite);
            BIO_meth_set_ctrl(made, SinkControl);
            BIO_meth_set_create(made, SinkCreate);
        }
        return made;
    }();
    return method;
}

} // namespace

bool SealRecords(SSL* ssl, std::string_view plain, std::string& sealed)
{
    const BIO_METHOD* method = SinkMethod();
    BIO* previous = SSL_get_wbio(ssl);
    if (!method || !previous)
        return false;
    BIO* sink = BIO_new(method);
    if (!sink)
        return false;
    BIO_set_data(sink, &sealed);
    // The SSL holds one reference to its write BIO and drops it when another is set: one more
    // keeps it for its return.
    BIO_up_ref(previous);
    SSL_set0_wbio(ssl, sink);
    bool ok = true;
    while (!plain.empty()) {
        std::size_t written = 0;
        if (SSL_write_ex(ssl, plain.data(), plain.size(), &written) != 1) {
            ERR_clear_error();
            ok = false;
            break;
        }
        plain.remove_prefix(written);
    }
    SSL_set0_wbio(ssl, previous);
    return ok;
}

} // namespace server
