/*
 * LinkLabel takes over a QLabel's painting and mouse handling through an event filter. Attach
 * saves the label's mouse tracking and cursor, installs the filter and records the font. Detach
 * restores them, and forget clears all state; forget also runs when the label is destroyed. The
 * text and link are guarded by a mutex, so SetLink can be called from another thread. Hover, press
 * and painting run on the label's thread.
 */
#include "ui/link_label.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QUrl>

namespace zellmar::ui {

namespace {

const QColor kIdleColour{0, 0, 255};
const QColor kHoverColour{255, 0, 0};

// Turns \r\n into \n, so each line ending breaks the drawn text only once.
QString plainLines(QString s) {
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

} // namespace

void LinkLabel::openWithDesktop(const QString& link) {
    // With the working directory given, a relative name such as a README file becomes a file URL,
    // and a web address becomes a web URL.
    QDesktopServices::openUrl(QUrl::fromUserInput(link, QDir::currentPath()));
}

bool LinkLabel::isWebLink(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The host must be non-empty and the scheme http or https, so file URLs and addresses without
    // a host are refused.
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void LinkLabel::openWebLink(const QString& link) {
    if (isWebLink(link)) QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode));
}

LinkLabel::LinkLabel(Opener opener, QObject* parent)
    : QObject(parent), opener_(std::move(opener)) {}

LinkLabel::~LinkLabel() {
    Detach();
}

bool LinkLabel::Attach(QLabel* control) {
    // Only one label at a time: a second Attach fails until Detach.
    if (!control || control_) return false;
    hadMouseTracking_ = control->hasMouseTracking();
    // Records whether the label had its own cursor, so Detach can either restore that cursor or
    // unset it.
    hadCursor_ = control->testAttribute(Qt::WA_SetCursor);
    previousCursor_ = control->cursor();
    control->setMouseTracking(true);
    control->setCursor(Qt::PointingHandCursor);
    control->installEventFilter(this);
    // If the label is destroyed while attached, forget clears the state. control_ would also
    // become null through QPointer.
    connect(control, &QObject::destroyed, this, &LinkLabel::forget);

    // The parent's font, normally the dialog font, is used with underlining switched off.
    QFont font = control->parentWidget() ? control->parentWidget()->font() : control->font();
    font.setUnderline(false);
    font_ = font;
    control_ = control;
    return true;
}

QLabel* LinkLabel::Detach() {
    QLabel* control = control_;
    if (control) {
        control->removeEventFilter(this);
        // Disconnected so that a later destruction of this label cannot clear a label attached
        // afterwards.
        disconnect(control, &QObject::destroyed, this, &LinkLabel::forget);
        control->setMouseTracking(hadMouseTracking_);
        if (hadCursor_)
            control->setCursor(previousCursor_);
        else
            control->unsetCursor();
        control->update();
    }
    forget();
    return control;
}

void LinkLabel::forget() {
    control_ = nullptr;
    font_.reset();
    hover_ = false;
    pressed_ = false;
    std::lock_guard<std::mutex> lock(textMutex_);
    text_.clear();
    link_.clear();
}

bool LinkLabel::SetLink(std::string_view text, std::string_view link, bool redraw) {
    // Both limits include a terminator: a text of 319 bytes is accepted, one of 320 is refused.
    if (text.size() >= kTextBytes || link.size() >= kLinkBytes) return false;
    bool changed;
    {
        std::lock_guard<std::mutex> lock(textMutex_);
        changed = text_ != text || link_ != link;
        text_ = text;
        link_ = link;
    }
    if (redraw && changed) {
        // Repaints belong to the window thread; from elsewhere this is a request.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (control_) control_->update();
            },
            QThread::currentThread() == thread() ? Qt::DirectConnection : Qt::QueuedConnection);
    }
    return true;
}

std::string LinkLabel::text() const {
    std::lock_guard<std::mutex> lock(textMutex_);
    return text_;
}

std::string LinkLabel::link() const {
    std::lock_guard<std::mutex> lock(textMutex_);
    return link_;
}

QString LinkLabel::shownText() const {
    const std::string t = text();
    if (!t.empty()) return QString::fromUtf8(t);
    // Falls back to at most 319 characters of the label's own text.
    return control_ ? control_->text().left(kWindowTextChars) : QString();
}

QString LinkLabel::openedLink() const {
    const std::string l = link();
    if (!l.empty()) return QString::fromUtf8(l);
    return control_ ? control_->text().left(kWindowTextChars) : QString();
}

bool LinkLabel::inside(const QPoint& pos) const {
    // Every edge of the label counts as inside.
    return pos.x() >= 0 && pos.y() >= 0 && pos.x() <= control_->width() &&
           pos.y() <= control_->height();
}

bool LinkLabel::eventFilter(QObject* watched, QEvent* event) {
    // Events of any other object, or events after detaching, pass on untouched.
    if (watched != control_ || !control_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    // Returning true stops the QLabel from painting its own text underneath.
    case QEvent::Paint: paint(); return true;
    case QEvent::MouseMove:
        mouseMoved(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    // Leave returns false, so the label itself still sees the event.
    case QEvent::Leave: leave(); return false;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pressed_ = true;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && pressed_) {
            pressed_ = false;
            // Opens only when the release is inside the label, so pressing and dragging off
            // cancels the click.
            if (inside(mouse->position().toPoint())) opener_(openedLink());
        }
        return true;
    }
    // A fast second click arrives as a double-click, not a press, so pressed_ stays false and the
    // link opens once.
    case QEvent::MouseButtonDblClick: return true;
    default: return QObject::eventFilter(watched, event);
    }
}

void LinkLabel::paint() {
    QPainter p(control_);
    // font_ is set by Attach, and paint runs only while a label is attached.
    p.setFont(*font_);
    p.setPen(hover_ ? kHoverColour : kIdleColour);
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawText(control_->rect(), Qt::AlignLeft | Qt::AlignTop, plainLines(shownText()));
}

void LinkLabel::mouseMoved(const QPoint& pos) {
    if (!hover_) {
        // While the button is held the label keeps getting moves from outside.
        if (!inside(pos)) return;
        hover_ = true;
        control_->update();
    } else if (!inside(pos)) {
        leave();
    }
}

void LinkLabel::leave() {
    // Does nothing when already idle, which avoids a needless repaint on every Leave.
    if (!hover_ && !pressed_) return;
    hover_ = false;
    pressed_ = false;
    control_->update();
}

} // namespace zellmar::ui
