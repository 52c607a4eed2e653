/*
 * Qt Test suite for LinkLabel, which takes over an existing QLabel and makes it act as a clickable
 * link. Before each test, init() builds a 300×60 parent holding a label that reads "window text"
 * and attaches a fresh LinkLabel to it; cleanup() deletes both afterwards. The LinkLabel's opener
 * only appends each link to opened_, so no test launches anything. Tests send synthetic mouse
 * events to the label, then check LinkLabel's state (hovered, pressed, text, link), what was
 * opened, and the colours in a grabbed image of the label. Blue pixels mean the idle link and red
 * pixels mean the hovered link.
 */
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <string>
#include <thread>

#include "tests/ui/ui_suites.h"
#include "tests/ui/ui_test_support.h"
#include "ui/link_label.h"

namespace zellmar::ui::testing {

namespace {

// Counts the pixels of img for which match returns true, scanning every row and column. Used with
// reddish and bluish, it checks the link's colour without relying on exact glyph shapes.
int countMatching(const QImage& img, bool (*match)(QRgb)) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (match(img.pixel(x, y))) ++n;
    return n;
}

// Loose colour classes: one channel above 180 and the other two below 90, so black text and grey
// anti-aliased edges match neither. For example, (200, 40, 40) is reddish, while (120, 40, 40) is
// neither.
bool reddish(QRgb p) {
    return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
}
bool bluish(QRgb p) {
    return qBlue(p) > 180 && qRed(p) < 90 && qGreen(p) < 90;
}

// Counts the paint events the watched widget receives. Returning false passes every event on to
// the widget, so counting does not change the painting.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace

class LinkLabelTest : public QObject {
    Q_OBJECT

  private:
    // init() recreates these for every test. control_ belongs to parent_, while link_ is deleted
    // on its own in cleanup().
    QWidget* parent_ = nullptr;
    QLabel* control_ = nullptr;
    QStringList opened_;
    LinkLabel* link_ = nullptr;

    // Points in the label's own coordinates: inside lies within its 200×24 geometry, and outside
    // lies 20 pixels left of its left edge.
    const QPoint inside{5, 5};
    const QPoint outside{-20, 5};

  private slots:
    void init() {
        parent_ = new QWidget;
        parent_->resize(300, 60);
        control_ = new QLabel(QStringLiteral("window text"), parent_);
        control_->setGeometry(10, 10, 200, 24);
        parent_->show();
        QVERIFY(QTest::qWaitForWindowExposed(parent_));
        opened_.clear();
        // The opener records each link instead of opening it, so tests compare opened_ with the
        // expected links.
        link_ = new LinkLabel([this](const QString& l) { opened_ << l; });
        QVERIFY(link_->Attach(control_));
        // Every test starts attached with this text and link, so a later SetLink with the same
        // pair is a repeat.
        QVERIFY(link_->SetLink("点此处查看详情", "http://localhost/page", true));
    }
    void cleanup() {
        // link_ goes first while control_ still exists; destroyingTheControlDetaches covers the
        // control going first.
        delete link_;
        delete parent_;
    }

    void attachAndDetach() {
        LinkLabel other;
        QVERIFY(!other.Attach(nullptr));
        QVERIFY(!link_->Attach(control_)); // already attached
        QVERIFY(link_->hasFont());
        QCOMPARE(control_->cursor().shape(), Qt::PointingHandCursor);
        // Detach returns the control it held, then nullptr once it holds none. It also clears the
        // font, text and link and removes the label's cursor override.
        QCOMPARE(link_->Detach(), control_);
        QCOMPARE(link_->Detach(), nullptr);
        QVERIFY(!link_->hasFont());
        QVERIFY(link_->text().empty());
        QVERIFY(link_->link().empty());
        QVERIFY(!control_->testAttribute(Qt::WA_SetCursor));
        // A plain label again: its own black text, no link colour, no link.
        control_->repaint();
        QCOMPARE(countMatching(grabImage(control_), bluish), 0);
        click(control_, inside, Qt::LeftButton);
        QVERIFY(opened_.isEmpty());
        // Leaves link_ attached again, the state init() set up.
        QVERIFY(link_->Attach(control_));
    }

    void pressAndReleaseOnTheLabelOpensTheLinkOnce() {
        click(control_, inside, Qt::LeftButton);
        QCOMPARE(opened_, QStringList{QStringLiteral("http://localhost/page")});
        // After a full left click the press state is cleared as well as the link being opened.
        QVERIFY(!link_->pressed());
    }

    // Two rows: release where the drag ended, or move back inside first and release there.
    void pressDragOffAndReleaseOpensNothing_data() {
        QTest::addColumn<bool>("comeBack");
        QTest::newRow("released outside") << false;
        QTest::newRow("back inside before the release") << true;
    }
    // Dragging off with the button held drops both the pressed and the hovered state at once. A
    // release outside therefore opens nothing, and the second row shows that re-entering the label
    // does not restore the press.
    void pressDragOffAndReleaseOpensNothing() {
        QFETCH(bool, comeBack);
        sendMouse(control_, QEvent::MouseMove, inside);
        QVERIFY(link_->hovered());
        sendMouse(control_, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(link_->pressed());
        sendMouse(control_, QEvent::MouseMove, outside, Qt::NoButton, Qt::LeftButton);
        QVERIFY(!link_->pressed());
        QVERIFY(!link_->hovered());
        const QPoint release = comeBack ? inside : outside;
        if (comeBack) sendMouse(control_, QEvent::MouseMove, inside, Qt::NoButton, Qt::LeftButton);
        sendMouse(control_, QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
        QVERIFY(opened_.isEmpty());
    }

    // Neither a right click nor a left double-click event opens the link.
    void otherButtonsAndDoubleClicksOpenNothing() {
        click(control_, inside, Qt::RightButton);
        sendMouse(control_, QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(opened_.isEmpty());
    }

    void blueWhenIdleRedWhileHovered() {
        // repaint() paints synchronously before each grab, so the image shows the hover state just
        // set. More than 10 pixels of one colour shows the text is drawn in it, and zero of the
        // other shows the colours do not mix.
        control_->repaint();
        QImage img = grabImage(control_);
        QVERIFY(countMatching(img, bluish) > 10);
        QCOMPARE(countMatching(img, reddish), 0);

        sendMouse(control_, QEvent::MouseMove, inside);
        control_->repaint();
        img = grabImage(control_);
        QVERIFY(countMatching(img, reddish) > 10);
        QCOMPARE(countMatching(img, bluish), 0);

        sendMouse(control_, QEvent::MouseMove, outside);
        QVERIFY(!link_->hovered());
        control_->repaint();
        QVERIFY(countMatching(grabImage(control_), bluish) > 10);
    }

    // A Leave event while the button is down clears both hover and press, just as dragging off the
    // label does.
    void leavingTheLabelEndsTheHover() {
        sendMouse(control_, QEvent::MouseMove, inside);
        sendMouse(control_, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(control_, &leave);
        QVERIFY(!link_->hovered());
        QVERIFY(!link_->pressed());
    }

    void emptyTextOrLinkFallBackToTheWindowText() {
        // With empty text and link, the label's own text is both shown and opened on a click.
        QVERIFY(link_->SetLink("", "", false));
        QCOMPARE(link_->shownText(), QStringLiteral("window text"));
        click(control_, inside, Qt::LeftButton);
        QCOMPARE(opened_, QStringList{QStringLiteral("window text")});
    }

    void textIsDrawnPlainNeverAsRichText() {
        // Even after the QLabel is switched to RichText, the markup is drawn as literal characters
        // in the link colour. No pixel is red, and the rightmost blue pixel lies beyond three
        // times the width of "redx".
        QVERIFY(link_->SetLink("<font color=red>red</font><b>x</b>", "", false));
        control_->setTextFormat(Qt::RichText);
        control_->repaint();
        const QImage img = grabImage(control_);
        QCOMPARE(countMatching(img, reddish), 0);
        // The tags themselves are drawn: far wider than the word "red" alone.
        int right = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (bluish(img.pixel(x, y))) right = std::max(right, x);
        QVERIFY(right > QFontMetrics(control_->font()).horizontalAdvance("redx") * 3);
    }

    void setLinkByteLimits() {
        struct Case {
            size_t textBytes, linkBytes;
            bool accepted;
        };
        // The cases give the limits: text up to 319 bytes and a link up to 1023 bytes are
        // accepted, while 320 or 1024 bytes are refused. A refused call keeps the previous text
        // and link, which is why each case first sets "old".
        const Case cases[] = {
            {319, 10, true}, {320, 10, false}, {10, 1023, true}, {10, 1024, false}};
        for (const Case& c : cases) {
            QVERIFY(link_->SetLink("old", "old link", false));
            const std::string text(c.textBytes, 'a'), link(c.linkBytes, 'b');
            QCOMPARE(link_->SetLink(text, link, true), c.accepted);
            QCOMPARE(link_->text(), c.accepted ? text : std::string("old"));
            QCOMPARE(link_->link(), c.accepted ? link : std::string("old link"));
        }
        // Bytes count, not characters: 107 three-byte characters make 321 bytes.
        std::string wide;
        for (int i = 0; i < 107; ++i) wide += "悬";
        QVERIFY(!link_->SetLink(wide, "", false));
    }

    // Setting the same sentence again, as every paint of the window does,
    // must not start another paint.
    void onlyAChangedLinkAsksForARedraw() {
        PaintCounter counter;
        control_->installEventFilter(&counter);
        // The wait lets paints still pending from init() arrive before the baseline is read.
        QTest::qWait(50);
        const int before = counter.paints;
        QVERIFY(link_->SetLink("点此处查看详情", "http://localhost/page", true));
        QTest::qWait(50);
        QCOMPARE(counter.paints, before);
        QVERIFY(link_->SetLink("新的悬赏", "http://localhost/page", true));
        // A changed sentence must bring at least one more paint within the 2000 ms limit.
        QVERIFY(spinUntil([&] { return counter.paints > before; }, 2000));
        control_->removeEventFilter(&counter);
    }

    void setLinkFromAnotherThread() {
        bool accepted = false;
        // A plain std::thread calls SetLink; the answer and the shown text are checked right after
        // join.
        std::thread worker([&] { accepted = link_->SetLink("来自更新线程", "http://x/", true); });
        worker.join();
        QVERIFY(accepted);
        QCOMPARE(link_->shownText(), QString::fromUtf8("来自更新线程"));
        // The short wait lets the window thread process events before the repaint that checks the
        // blue link.
        QTest::qWait(20);
        control_->repaint();
        QVERIFY(countMatching(grabImage(control_), bluish) > 10);
    }

    void serverLinksOpenOnlyWebPages() {
        struct Case {
            const char* link;
            bool web;
        };
        // These cases accept http and https with a host, whatever the scheme's letter case. They
        // refuse file URLs, bare paths, javascript:, a scheme with no host, relative names and the
        // empty string.
        const Case cases[] = {{"http://localhost/soft/kota/kota.htm", true},
                              {"HTTPS://localhost/", true},
                              {"file:///tmp/run.desktop", false},
                              {"/usr/bin/xterm", false},
                              {"javascript:alert(1)", false},
                              {"http://", false},
                              {"README.md", false},
                              {"", false}};
        for (const Case& c : cases)
            QVERIFY2(LinkLabel::isWebLink(QString::fromUtf8(c.link)) == c.web, c.link);
    }

    void destroyingTheControlDetaches() {
        // Deleting the label while it is attached makes LinkLabel let go of it. control() becomes
        // null, the font is released, and Detach has nothing to return.
        delete control_;
        control_ = nullptr;
        QCOMPARE(link_->control(), nullptr);
        QVERIFY(!link_->hasFont());
        QCOMPARE(link_->Detach(), nullptr);
    }
};

// Runs every private slot of the suite through QTest with the given command line and returns
// QTest's exit status.
int runLinkLabelTests(int argc, char** argv) {
    LinkLabelTest t;
    return QTest::qExec(&t, argc, argv);
}

} // namespace zellmar::ui::testing

#include "test_link_label.moc"
