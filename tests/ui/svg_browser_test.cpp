#include <QColor>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// A position drawn by "zellmar-cli board --svg" and shown by a real browser
// (headless Chromium): the stones, the ring of the five and the last move
// stand where the board's coordinates put them.
class SvgInBrowserTest : public QObject {
    Q_OBJECT

    // The picture's layout: the grid's first line 40 pixels in from the
    // left and 72 from the top (a title above), 36 pixels between lines.
    static QPoint at(char column, int row) {
        return {40 + 36 * (column - 'A'), 72 + 36 * (15 - row)};
    }
    static bool near(QColor seen, QColor wanted) {
        return std::abs(seen.red() - wanted.red()) < 48 &&
               std::abs(seen.green() - wanted.green()) < 48 &&
               std::abs(seen.blue() - wanted.blue()) < 48;
    }

  private slots:
    void positionInChromium() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString svg = dir.filePath(QStringLiteral("five.svg"));
        const QString png = dir.filePath(QStringLiteral("five.png"));
        // Black's five from J7 up to Jb (J11), White's stones on H8-Ha and A1.
        QCOMPARE(QProcess::execute(QStringLiteral(ZELLMAR_CLI), {"board", "--svg", svg, "--moves",
                                                                 "j7 h8 j8 h9 j9 ha ja a1 jb"}),
                 0);
        QProcess chromium;
        chromium.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        chromium.start(QStringLiteral(CHROMIUM),
                       {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                        "--no-first-run", "--disable-background-networking",
                        "--disable-component-update", "--disable-sync", "--hide-scrollbars",
                        "--force-device-scale-factor=1",
                        "--user-data-dir=" + dir.filePath(QStringLiteral("profile")),
                        "--window-size=584,616", "--screenshot=" + png, "file://" + svg});
        QVERIFY(chromium.waitForFinished(60000));
        const QImage shot(png);
        QVERIFY2(!shot.isNull(), "no screenshot");

        const QColor black(0, 0, 0), white(255, 255, 255), ring(220, 0, 0), wood(227, 189, 111),
            olive(190, 190, 0);
        const struct {
            const char* what;
            QPoint pixel;
            QColor colour;
            bool present;
        } checks[] = {
            {"the board", at('A', 15) + QPoint(18, 18), wood, true},
            {"Black's first stone on J7", at('J', 7) - QPoint(12, 0), black, true},
            {"White's stone on H8", at('H', 8) - QPoint(12, 0), white, true},
            {"White's stone on A1, bottom left", at('A', 1) - QPoint(12, 0), white, true},
            {"the ring round J7", at('J', 7) + QPoint(18, 0), ring, true},
            {"the ring round Jb", at('J', 11) - QPoint(18, 0), ring, true},
            {"no ring round H8", at('H', 8) + QPoint(18, 0), ring, false},
            {"the last move's patch on Jb", at('J', 11) + QPoint(-5, -8), olive, true},
            {"no patch on Ja", at('J', 10) + QPoint(-5, -8), olive, false},
        };
        for (const auto& c : checks) {
            const QColor seen = shot.pixelColor(c.pixel);
            QVERIFY2(near(seen, c.colour) == c.present, qPrintable(QStringLiteral("%1: %2 at %3,%4")
                                                                       .arg(c.what, seen.name())
                                                                       .arg(c.pixel.x())
                                                                       .arg(c.pixel.y())));
        }
    }
};

QTEST_GUILESS_MAIN(SvgInBrowserTest)
#include "svg_browser_test.moc"
