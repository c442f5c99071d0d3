#pragma once

#include "model/Logger.h"

#include <QList>
#include <QString>

// Records every message box instead of showing it, for the life of the object.
class MessageRecorder {
public:
    struct Message {
        MessageKind kind;
        QString text;
    };

    MessageRecorder()
    {
        previous = SetMessageSink([this](MessageKind kind, const QString &text) { messages.append({kind, text}); });
    }
    ~MessageRecorder() { SetMessageSink(previous); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QList<Message> messages;

private:
    MessageSink previous;
};
