/*
 * Writes log lines to LogFileName from a background thread and shows info, warnings, errors and
 * questions through replaceable sinks. AddLogLine queues timestamped lines under the lock of the
 * shared LogState and, while RequestRunning, posts them as status events to the window set by
 * SetLogWindow; logThreadProc appends them oldest first. StartLogger must run before lines are
 * kept, and StopLogger waits until the queue is written. Messages and questions reach their sinks
 * on the main thread through CallOnMainThread, and each message is also logged with its prefix.
 */
#include "model/Logger.h"

#include "model/Common.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThread>

#include <deque>
#include <mutex>

// While false, log lines still go to the file but are not posted to the window.
bool RequestRunning = false;

// Registered once at static initialisation, so every StatusMessageEvent shares one type.
const QEvent::Type StatusMessageEvent::EventType = QEvent::Type(QEvent::registerEventType());

namespace {

const QString sessionLine = QStringLiteral("Новая сессия - ") + ProgramCaption;

// Lines are taken oldest first; the lock also covers the file write.
struct LogState {
    std::mutex lock;
    std::deque<QString> queue;
    QThread *writer = nullptr;
    bool stopping = false;
    bool writerFailed = false;  // from then on lines are dropped
    QPointer<QObject> window;
};

LogState &state()
{
    // One state for the whole program, built on first use.
    static LogState instance;
    return instance;
}

bool appendLogFile(const QString &line)
{
    // The file is opened and closed for each line, so it is not held open between lines.
    QFile file(LogFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = line.toUtf8() + "\r\n";
    return file.write(bytes) == bytes.size();
}

// Writes the oldest queued line; false when the queue was empty.
bool writeQueuedLine(LogState &s)
{
    const std::lock_guard guard(s.lock);
    if (s.queue.empty() || s.writerFailed)
        return false;
    // The write happens under the lock, so AddLogLine waits for a slow write. After one failure
    // the queue is dropped, and no line is queued again until StopLogger resets the flag.
    if (!appendLogFile(s.queue.front())) {
        s.writerFailed = true;
        s.queue.clear();
        return false;
    }
    s.queue.pop_front();
    return true;
}

void logThreadProc()
{
    LogState &s = state();
    for (;;) {
        // Stopping is checked only once the queue is empty, so lines queued before StopLogger are
        // still written.
        if (writeQueuedLine(s))
            continue;
        {
            const std::lock_guard guard(s.lock);
            if (s.stopping || s.writerFailed)
                return;
        }
        // With nothing to write, the thread polls every 100 ms rather than waiting on a signal.
        QThread::msleep(100);
    }
}

QString withoutControlCharacters(QString text)
{
    // Tabs count as control characters too, so the tab after the date stays the only one on a
    // line.
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text;
}

void defaultSink(MessageKind kind, const QString &text)
{
    static const char *const names[] = {"Info", "Warning", "Error"};
    // kind indexes names, so the MessageKind values are used as 0, 1 and 2.
    qWarning("%s: %s", names[int(kind)], qUtf8Printable(text));
}

MessageSink &currentSink()
{
    static MessageSink sink = defaultSink;
    return sink;
}

QuestionAnswer defaultQuestionSink(const QString &text, QuestionButtons buttons)
{
    qWarning("Question: %s", qUtf8Printable(text));
    // With no dialog, the answer is Cancel when the buttons offer it, otherwise No.
    return buttons == QuestionButtons::YesNoCancel ? QuestionAnswer::Cancel : QuestionAnswer::No;
}

QuestionSink &currentQuestionSink()
{
    static QuestionSink sink = defaultQuestionSink;
    return sink;
}

void showMessage(MessageKind kind, const QString &prefix, const QString &text)
{
    // text is captured by reference, since CallOnMainThread returns only after the sink has run.
    CallOnMainThread([kind, &text] { currentSink()(kind, text); });
    LogMessageText(prefix + text);
}

}  // namespace

bool StartLogger()
{
    LogState &s = state();
    // A second start keeps the running writer and its queue.
    if (s.writer)
        return true;
    {
        const std::lock_guard guard(s.lock);
        s.queue.clear();
        s.stopping = false;
        // An empty line is appended as a probe: a log file that cannot be opened marks the writer
        // failed before any line is queued, and the thread then ends at once.
        s.writerFailed = !appendLogFile(QString());
    }
    s.writer = QThread::create(logThreadProc);
    s.writer->start(QThread::LowestPriority);
    AddLogLine(sessionLine);
    return true;
}

void StopLogger()
{
    LogState &s = state();
    if (!s.writer)
        return;
    {
        const std::lock_guard guard(s.lock);
        s.stopping = true;
    }
    // wait lets the thread write out the queue before it is deleted.
    s.writer->wait();
    delete s.writer;
    s.writer = nullptr;
    const std::lock_guard guard(s.lock);
    s.queue.clear();
    // Reset so that a later StartLogger can try the file again.
    s.writerFailed = false;
}

void SetLogWindow(QObject *window)
{
    const std::lock_guard guard(state().lock);
    state().window = window;
}

void AddLogLine(const QString &text)
{
    LogState &s = state();
    const QString cleanText = withoutControlCharacters(text);
    {
        const std::lock_guard guard(s.lock);
        if (s.writer && !s.writerFailed)
            s.queue.push_back(GetDateTimeStr() + QLatin1Char('\t') + cleanText);
        if (s.window && RequestRunning)
            QCoreApplication::postEvent(s.window, new StatusMessageEvent(GetTimeStr() + QStringLiteral("   ") + cleanText));
    }
    // Called outside the lock; on the main thread it lets the posted status event be handled
    // before a long task goes on.
    ProcessPendingMessages();
}

void WriteLog(const QString &text)
{
    AddLogLine(text);
}

void LogMessageText(const QString &text)
{
    QString line = text.trimmed();
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Example: "a\r\n\r\nb" becomes "a  b" and then "a b".
    line = ReplaceUntilGone(line, QStringLiteral("  "), QStringLiteral(" "));
    AddLogLine(line);
}

void ProcessPendingMessages()
{
    QCoreApplication *application = QCoreApplication::instance();
    // Only on the main thread; user input events are left in the queue.
    if (application && QThread::currentThread() == application->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CallOnMainThread(const std::function<void()> &call)
{
    QCoreApplication *application = QCoreApplication::instance();
    // On the main thread the call runs directly, because a blocking queued call to its own thread
    // would never return.
    if (!application || QThread::currentThread() == application->thread())
        call();
    else
        QMetaObject::invokeMethod(application, call, Qt::BlockingQueuedConnection);
}

MessageSink SetMessageSink(MessageSink sink)
{
    MessageSink previous = currentSink();
    // An empty sink brings back the default.
    currentSink() = sink ? std::move(sink) : MessageSink(defaultSink);
    return previous;
}

void ShowInfo(const QString &text)
{
    showMessage(MessageKind::Info, QStringLiteral("ИНФО! "), text);
}

void ShowWarning(const QString &text)
{
    showMessage(MessageKind::Warning, QStringLiteral("ПРЕДУПРЕЖДЕНИЕ! "), text);
}

void ShowError(const QString &text)
{
    showMessage(MessageKind::Error, QStringLiteral("ОШИБКА! "), text);
}

QuestionSink SetQuestionSink(QuestionSink sink)
{
    QuestionSink previous = currentQuestionSink();
    currentQuestionSink() = sink ? std::move(sink) : QuestionSink(defaultQuestionSink);
    return previous;
}

QuestionAnswer AskQuestion(const QString &text, QuestionButtons buttons)
{
    QuestionAnswer answer = QuestionAnswer::Cancel;
    CallOnMainThread([&] { answer = currentQuestionSink()(text, buttons); });
    return answer;
}
