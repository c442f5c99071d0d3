/*
 * Sets a window's opacity and its outer size, frame included. The frame is the frame geometry less
 * the client geometry. Until the window system reports it, the frame is null, so a FrameCorrection
 * child watches Move and Resize and corrects the size once, then deletes itself. There is at most
 * one correction per window; a later request updates its size.
 */
#include "platform/widgets/WindowOptions.h"

#include <QEvent>
#include <QWidget>

namespace {

QSize frameExtent(const QWidget *window)
{
    // Frame 810x630 and client 800x600 give 10x30.
    return window->frameGeometry().size() - window->geometry().size();
}

// Waits for the window system to report the frame, then sizes the window
// once so that frame and window together take the size asked for.
class FrameCorrection : public QObject {
    Q_OBJECT

public:
    FrameCorrection(QWidget *window, const QSize &outerSize)
        : QObject(window), FOuterSize(outerSize)
    {
        window->installEventFilter(this);
    }

    void SetOuterSize(const QSize &outerSize) { FOuterSize = outerSize; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            const QSize frame = frameExtent(window);
            if (!frame.isNull()) {
                // It is unhooked before the resize, so the resize's own event never comes back
                // here; deleteLater waits until the filter call has returned.
                window->removeEventFilter(this);
                deleteLater();
                window->resize(FOuterSize - frame);
            }
        }
        // Events always go on to the window.
        return false;
    }

private:
    QSize FOuterSize;
};

}  // namespace

void SetWindowAlpha(QWidget *window, int alpha)
{
    // 128 gives about 0.502; values outside 0 to 255 are clamped.
    window->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
}

QSize WindowOuterSize(const QWidget *window)
{
    return window->frameGeometry().size();
}

void SetWindowOuterSize(QWidget *window, const QSize &outerSize)
{
    const QSize frame = frameExtent(window);
    window->resize(outerSize - frame);
    if (!frame.isNull())
        return;
    // A new correction is parented to the window, so it goes when the window goes.
    if (auto *pending = window->findChild<FrameCorrection *>(QString(), Qt::FindDirectChildrenOnly))
        pending->SetOuterSize(outerSize);
    else
        new FrameCorrection(window, outerSize);
}

#include "WindowOptions.moc"
