#pragma once

#include <QByteArray>

#include <optional>

struct ServiceAccount;
class ServiceKeys;

// Reply codes the stand-in sends.
inline constexpr int ReplyError = 101;
inline constexpr int ReplyDrawing = 200;
inline constexpr int ReplySheets = 201;
inline constexpr int ReplyPage = 202;

// Largest reply body the program accepts.
inline constexpr qsizetype MaxReplySize = qsizetype(2) * 1024 * 1024;

// The whole HTTP reply: the head, then one line "code|message|data" with each
// field in Base64. The message is in the Cyrillic ANSI code page.
QByteArray ReplyText(int code, const QString &message, const QByteArray &data = {});

// The error reply for a request too large to be read.
QByteArray TooLargeReply();

// The error reply for a damaged request.
QByteArray DamagedReply();

// Answers one whole HTTP request by its data kind: 0 drawing instructions
// (a zlib DXF drawing), 1 sheets text (zlib sheets text), 2 HTML page
// (zlib page). A damaged request, an unknown account or kind get an error
// reply, and so does a reply too large to send, found out as soon as its
// compressed part passes the limit. Data that inflate beyond dataLimit
// (below MaxDataSize) get no reply: std::nullopt, for a thread that takes
// bigger work; beyond MaxDataSize, like a header beyond its limit, they get
// the reply for a request too large. Outcome: a short line for the service's own log, free of
// secrets.
std::optional<QByteArray> HandleRequest(const QByteArray &httpRequest, const ServiceKeys &keys,
                                        const ServiceAccount &account, qsizetype dataLimit, QByteArray &outcome);
