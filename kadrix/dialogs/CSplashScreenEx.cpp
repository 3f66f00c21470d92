/*
 * Shows a frameless, always-on-top window shaped by the non-transparent pixels of a bitmap, with a
 * status text painted over it and, optionally, a dark shadow window offset behind it. The caller
 * calls create, then setBitmap, which fixes the size, mask and position, then the text settings,
 * then showSplash. setText repaints and flushes at once because the caller runs no event loop.
 * Fades are blocking loops on the calling thread that step the opacity of both windows together.
 * hideSplash can be reached from the caller, the display timer or the input filter; it stops the
 * timer, removes the filter and schedules deletion.
 */
#include "dialogs/CSplashScreenEx.h"

#include "dialogs/SplashRegion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace kadrix::dialogs {

namespace {

// The splash and its shadow share these flags, so neither takes focus or falls behind other
// windows.
constexpr Qt::WindowFlags splashFlags = Qt::SplashScreen | Qt::FramelessWindowHint
    | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
constexpr int shadowOffset = 6;
// The shadow's opacity at full visibility; setOpacity scales it, so the shadow reaches 0.45 when
// the splash reaches 1.
constexpr qreal shadowOpacity = 0.45;

} // namespace

CSplashScreenEx::CSplashScreenEx()
    : QWidget(nullptr, splashFlags)
    , textFont_(QApplication::font())
{
    // Showing the splash must not take activation from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The bitmap covers the whole window; nothing else is ever erased.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
}

CSplashScreenEx::~CSplashScreenEx() = default;

bool CSplashScreenEx::windowAnimationAvailable()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void CSplashScreenEx::create(
    QWidget* parent, const QString& text, int displayTime, unsigned options)
{
    parentWindow_ = parent;
    // Reparenting with the same flags keeps it a separate top-level splash rather than a child
    // drawn inside the parent.
    if (parent)
        setParent(parent, splashFlags);
    text_ = text;
    displayTime_ = displayTime;
    options_ = options;
    // The window has no size until setBitmap gives it one; showSplash does nothing for a null
    // bitmap.
    resize(0, 0);
    if (options_ & DropShadow) {
        // The shadow has no Qt parent and is owned only by shadow_. Being transparent for input,
        // clicks on it reach whatever lies beneath.
        shadow_ = std::make_unique<QWidget>(nullptr, splashFlags | Qt::WindowTransparentForInput);
        shadow_->setAttribute(Qt::WA_ShowWithoutActivating);
        QPalette dark = shadow_->palette();
        dark.setColor(QPalette::Window, QColor(24, 24, 32));
        shadow_->setPalette(dark);
        shadow_->setAutoFillBackground(true);
    }
    // The filter is installed on the whole application, so a key press anywhere counts;
    // eventFilter limits mouse presses to this window.
    if (options_ & HideOnInput)
        qApp->installEventFilter(this);
}

void CSplashScreenEx::setBitmap(const QImage& bitmap, QRgb transparent)
{
    bitmap_ = bitmap;
    if (bitmap_.isNull())
        return;
    const QSize size = bitmap_.size();
    QRect area;
    // & binds tighter than &&, so this tests the CenterOnParent bit and a live parent. A deleted
    // parent nulls the QPointer, and the primary screen is used instead.
    if (options_ & CenterOnParent && parentWindow_)
        area = parentWindow_->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // Without either centering option, position_ keeps its earlier value. Example: a 400×300
    // bitmap on a 1920×1040 area at the origin gives (760, 370).
    if (options_ & (CenterOnScreen | CenterOnParent))
        position_ = area.topLeft()
            + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    region_ = regionFromBitmap(bitmap_, transparent);
    setFixedSize(size);
    // The shadow gets the same region, so its outline matches the splash exactly.
    setMask(region_);
    if (shadow_) {
        shadow_->setFixedSize(size);
        shadow_->setMask(region_);
    }
}

void CSplashScreenEx::setTextFont(const QString& family, int pointSize)
{
    QFont font(family, pointSize, QFont::Normal, false);
    font.setUnderline(false);
    // A resolved family that differs, ignoring case, means the requested family is not installed
    // and a substitute was chosen.
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0) {
        font.setFamilies({ QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans"),
            QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("Liberation Sans Narrow") });
        font.setStretch(QFont::Condensed);
        font.setBold(true);
    }
    textFont_ = font;
}

void CSplashScreenEx::showSplash()
{
    if (bitmap_.isNull())
        return; // no size, nothing to show
    // On the offscreen and minimal platforms no fade is attempted, and the window appears at full
    // opacity.
    const bool fading = (options_ & FadeIn) && windowAnimationAvailable();
    move(position_);
    if (shadow_) {
        shadow_->move(position_ + QPoint(shadowOffset, shadowOffset));
        // When fading, the shadow starts invisible and fade brings it up to shadowOpacity through
        // setOpacity.
        shadow_->setWindowOpacity(fading ? 0.0 : shadowOpacity);
        shadow_->show();
    }
    setWindowOpacity(fading ? 0.0 : 1.0);
    show();
    // This must come before the fade and before any setText from the caller, or those frames would
    // be drawn into a window that is not yet on screen.
    waitUntilExposed();
    if (fading)
        fade(0.0, 1.0, 500);
    // The timer only fires if the caller later runs an event loop.
    if (displayTime_ > 0)
        timerId_ = startTimer(displayTime_);
}

void CSplashScreenEx::setText(const QString& text)
{
    text_ = text;
    repaint();
    // Nothing else flushes the painted frame to the window system while the caller keeps the
    // thread busy.
    QGuiApplication::sync();
}

void CSplashScreenEx::hideSplash()
{
    // Killing the timer first keeps a later timerEvent from calling hideSplash a second time.
    if (timerId_ != 0) {
        killTimer(timerId_);
        timerId_ = 0;
    }
    // Only a window still on screen is faded out.
    if (isVisible() && (options_ & FadeOut) && windowAnimationAvailable())
        fade(1.0, 0.0, 200);
    hide();
    if (shadow_)
        shadow_->hide();
    qApp->removeEventFilter(this);
    // The object must be on the heap and unused after this call; deletion waits until control
    // reaches an event loop.
    deleteLater();
}

void CSplashScreenEx::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, bitmap_);
    painter.setFont(textFont_);
    painter.setPen(textColor_);
    painter.drawText(textRect_, textFormat_, text_);
}

void CSplashScreenEx::timerEvent(QTimerEvent* event)
{
    // Timers other than the display timer are ignored.
    if (event->timerId() == timerId_)
        hideSplash();
}

bool CSplashScreenEx::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A press may be delivered to the native QWindow rather than to the widget, so both are
    // accepted.
    const bool onThisWindow = watched == this || watched == windowHandle();
    if (type == QEvent::KeyPress
        || (onThisWindow
            && (type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress)))
        hideSplash();
    // The event is never consumed; the key or click still reaches its target.
    return false;
}

void CSplashScreenEx::setOpacity(qreal opacity)
{
    setWindowOpacity(opacity);
    if (shadow_)
        shadow_->setWindowOpacity(opacity * shadowOpacity);
}

void CSplashScreenEx::fade(qreal from, qreal to, int milliseconds)
{
    // Runs on the caller's thread, which pumps no messages meanwhile.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Progress follows elapsed time rather than a step count, so slow syncs mean fewer steps,
        // not a longer fade. With a zero duration the division gives infinity or NaN, and std::min
        // returns 1.0, ending the loop at once.
        const qreal progress = std::min<qreal>(1.0, qreal(clock.elapsed()) / milliseconds);
        setOpacity(from + (to - from) * progress);
        QGuiApplication::sync();
        // The last pass sets exactly `to` before the loop ends.
        if (progress >= 1.0)
            break;
        QThread::msleep(15);
    }
}

void CSplashScreenEx::waitUntilExposed()
{
    // The window system maps the window asynchronously; its first picture
    // can only be shown once it is exposed. Input stays queued for later.
    QElapsedTimer clock;
    clock.start();
    // After 500 ms it stops waiting and paints anyway, so a window system that never reports
    // exposure cannot stall startup.
    while (windowHandle() && !windowHandle()->isExposed() && clock.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    repaint();
    QGuiApplication::sync();
}

} // namespace kadrix::dialogs
