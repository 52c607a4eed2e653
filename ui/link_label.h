#pragma once

#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// Turns an existing text label into a link: blue text, red while the mouse is
// over it, the hand cursor, and a press and release over it opens the link.
// The text is always drawn as plain text (it may come from a server).
namespace zellmar::ui {

class LinkLabel : public QObject {
    Q_OBJECT
  public:
    static constexpr size_t kTextBytes = 320;  // text buffer, terminator included
    static constexpr size_t kLinkBytes = 1024; // link buffer, terminator included
    static constexpr int kWindowTextChars = 319;

    // Opens a link; the default asks the desktop to open it.
    using Opener = std::function<void(const QString&)>;
    static void openWithDesktop(const QString& link);
    // For links that come from a server: only web pages are opened, never a
    // local file or program the desktop might run.
    static bool isWebLink(const QString& link);
    static void openWebLink(const QString& link);

    explicit LinkLabel(Opener opener = openWithDesktop, QObject* parent = nullptr);
    ~LinkLabel() override;

    // False when the control is null or a control is already attached.
    bool Attach(QLabel* control);
    // The control that was attached, or null.
    QLabel* Detach();
    // Texts of 320 bytes or more, or links of 1,024 bytes or more, are refused
    // and nothing changes. Callable from any thread; a redraw is asked for only
    // when the text or link really changed, so that setting the same sentence
    // from a paint does not start another paint.
    bool SetLink(std::string_view text, std::string_view link, bool redraw);

    QLabel* control() const { return control_; }
    bool hovered() const { return hover_; }
    bool pressed() const { return pressed_; }
    bool hasFont() const { return font_.has_value(); }
    std::string text() const;
    std::string link() const;
    // What a paint draws and a click opens: the text or link, or the
    // control's own text when it is empty.
    QString shownText() const;
    QString openedLink() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void paint();
    void mouseMoved(const QPoint& pos);
    void leave();
    void forget();
    bool inside(const QPoint& pos) const;

    Opener opener_;
    bool hover_ = false;
    bool pressed_ = false;
    QPointer<QLabel> control_;
    std::optional<QFont> font_;
    mutable std::mutex textMutex_;
    std::string text_;
    std::string link_;
    bool hadMouseTracking_ = false;
    bool hadCursor_ = false;
    QCursor previousCursor_;
};

} // namespace zellmar::ui
