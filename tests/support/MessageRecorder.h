#pragma once

#include "model/Logger.h"

#include <QList>
#include <QString>

// Records every message box and question instead of showing it, for the life
// of the object. Questions take the queued answers in turn; when none is
// left they are answered Cancel (No without Cancel), which changes nothing.
class MessageRecorder {
public:
    struct Message {
        MessageKind kind;
        QString text;
    };
    struct Question {
        QString text;
        QuestionButtons buttons;
    };

    MessageRecorder()
    {
        previous = SetMessageSink([this](MessageKind kind, const QString &text) { messages.append({kind, text}); });
        previousQuestion = SetQuestionSink([this](const QString &text, QuestionButtons buttons) {
            questions.append({text, buttons});
            if (!answers.isEmpty())
                return answers.takeFirst();
            return buttons == QuestionButtons::YesNoCancel ? QuestionAnswer::Cancel : QuestionAnswer::No;
        });
    }
    ~MessageRecorder()
    {
        SetMessageSink(previous);
        SetQuestionSink(previousQuestion);
    }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QList<Message> messages;
    QList<Question> questions;
    QList<QuestionAnswer> answers;

private:
    MessageSink previous;
    QuestionSink previousQuestion;
};
