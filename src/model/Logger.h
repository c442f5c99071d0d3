#pragma once

#include <QEvent>
#include <QString>

#include <functional>

class QObject;

// ---- The log: one file per day of start, written by a background thread ----

// Set by the main window while an output request runs; every logged line is
// then also posted to the log window. Written on the main thread only, before
// the exchange's thread starts and after it has ended.
extern bool RequestRunning;

// Starts the writer thread after an empty line and the session line. Never
// fails: when the log folder cannot be written, lines are dropped.
bool StartLogger();

// Writes what is still queued and stops the writer thread.
void StopLogger();

// Names the window that receives a status copy of each line while a request
// runs (nullptr: none).
void SetLogWindow(QObject *window);

// Queues one line unchanged (control characters become blanks, so that no
// text can forge a log line) and, on the main thread, lets pending events
// run. Any thread may log.
void WriteLog(const QString &text);
void AddLogLine(const QString &text);

// Logs a shown message: trimmed, line breaks as blanks, single blanks only.
void LogMessageText(const QString &text);

// Lets the application process pending events once, user input excluded.
void ProcessPendingMessages();

// The status copy of a logged line: the time of day, three blanks, the text.
class StatusMessageEvent : public QEvent {
public:
    static const QEvent::Type EventType;
    explicit StatusMessageEvent(const QString &st)
        : QEvent(EventType), St(st) {}
    const QString St;
};

// ---- Message boxes: every reported failure and notice goes through them ----

// Runs the call on the application's main thread, where the windows live,
// and returns when it has ended; on the main thread (or before there is an
// application) it runs at once. From another thread the main thread must be
// running its events meanwhile, as it does while an exchange runs.
void CallOnMainThread(const std::function<void()> &call);

enum class MessageKind { Info, Warning, Error };

// Shows a message and waits until the user closes it. The program installs
// a sink that shows a modal box; tests install one that records the message.
// Sinks run on the main thread, whichever thread shows the message.
using MessageSink = std::function<void(MessageKind kind, const QString &text)>;

// Installs a sink; returns the previous one. An empty sink restores the
// default, which writes the message to the standard error stream.
MessageSink SetMessageSink(MessageSink sink);

void ShowInfo(const QString &text);
void ShowWarning(const QString &text);
void ShowError(const QString &text);

// ---- Questions: the save prompts and the overwrite confirmation ----

// Shown directly with the program's caption and the question icon, and not
// logged. The program installs a sink that shows a modal box; tests install
// one that answers as the test says. Sinks run on the main thread.
enum class QuestionButtons { YesNo, YesNoCancel };
enum class QuestionAnswer { Yes, No, Cancel };

using QuestionSink = std::function<QuestionAnswer(const QString &text, QuestionButtons buttons)>;

// Installs a sink; returns the previous one. An empty sink restores the
// default, which writes the question to the standard error stream and takes
// the answer that changes nothing (Cancel, or No without Cancel).
QuestionSink SetQuestionSink(QuestionSink sink);

QuestionAnswer AskQuestion(const QString &text, QuestionButtons buttons);
