// Feeds arbitrary bytes to the stand-in drawing service. The first byte
// chooses what the rest is: even, drawing instructions for the DXF writer;
// odd, a whole HTTP request for the request handler. Neither may crash, and
// every request must get an HTTP reply.

#include "DxfWriter.h"
#include "RequestDecoder.h"
#include "RequestHandler.h"
#include "ServiceAccount.h"
#include "ServiceKeys.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct Harness {
    Harness()
    {
        QString error;
        if (!keys.LoadOrCreate(folder.path() + QStringLiteral("/key.pem"), error)
            || !account.LoadOrCreate(folder.path() + QStringLiteral("/service.ini"), error))
            std::abort();
    }
    QTemporaryDir folder;
    ServiceKeys keys;
    ServiceAccount account;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Harness harness;
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        int badLine = 0;
        const auto ignore = [](QByteArrayView) { return true; };
        if ((InstructionsToDxf(input, ignore, badLine) == DrawingResult::Drawn) != (badLine == 0))
            std::abort();
        return 0;
    }
    QByteArray outcome;
    const auto reply = HandleRequest(input, harness.keys, harness.account, MaxDataSize, outcome);
    if (!reply || !reply->startsWith("HTTP/1.0 200 OK\r\n"))
        std::abort();
    return 0;
}
