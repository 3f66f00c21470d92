#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <memory>

namespace kadrix::dialogs {

// A frameless top-level window shaped like its bitmap, with a one-line
// status text over it. It is driven synchronously by a caller that runs no
// event loop: every text change is painted at once.
class CSplashScreenEx : public QWidget {
    Q_OBJECT

public:
    enum Option : unsigned {
        FadeIn = 1,
        FadeOut = 2,
        DropShadow = 4,
        CenterOnScreen = 8,
        CenterOnParent = 16,
        HideOnInput = 32, // first key press or mouse-button press
    };

    CSplashScreenEx();
    ~CSplashScreenEx() override;

    // Stays hidden until showSplash(). A display time above 0 hides the
    // window after that many milliseconds (needs an event loop).
    void create(QWidget* parent, const QString& text, int displayTime, unsigned options);
    // Sizes and shapes the window by the pixels that are not `transparent`.
    // A null bitmap leaves the window without size; it then shows nothing.
    void setBitmap(const QImage& bitmap, QRgb transparent);
    // Normal weight, not italic; a bold condensed face when the family is missing.
    void setTextFont(const QString& family, int pointSize);
    void setTextRect(const QRect& rect) { textRect_ = rect; }
    void setTextColor(const QColor& color) { textColor_ = color; }
    void setTextFormat(int alignmentFlags) { textFormat_ = alignmentFlags; }

    void showSplash();
    void setText(const QString& text);
    // Fades out when asked to, hides and deletes itself.
    void hideSplash();

    QString text() const { return text_; }
    QFont textFont() const { return textFont_; }
    QRect textRect() const { return textRect_; }
    QRegion bitmapRegion() const { return region_; }
    QPoint splashPosition() const { return position_; }

    static bool windowAnimationAvailable();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fade(qreal from, qreal to, int milliseconds);
    void setOpacity(qreal opacity);
    void waitUntilExposed();

    QPointer<QWidget> parentWindow_;
    QImage bitmap_;
    QPoint position_;
    QRegion region_;
    QString text_;
    QRect textRect_;
    int textFormat_ = Qt::AlignCenter | Qt::TextWordWrap;
    QColor textColor_ = Qt::black;
    QFont textFont_;
    unsigned options_ = 0;
    int displayTime_ = 0;
    int timerId_ = 0;
    std::unique_ptr<QWidget> shadow_;
};

} // namespace kadrix::dialogs
