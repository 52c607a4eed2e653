/*
 * Qt tests of MainWindow's board area: how pixels map to points, what left and right clicks do,
 * the point readout, and pixel-exact checks of stones, rings, grid, star points, labels, move
 * numbers and the last-move mark. init builds a fresh window for every test, with a message-box
 * hook that fails the test on any box, and starts a fresh game. cleanup waits until the engine has
 * no job before deleting the window. The painting checks grab the client area and compare pixels
 * with the geometry and colour constants. They see only what the engine's view snapshot holds,
 * which setUp or publish() refresh.
 */
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <vector>

#include "core/colour.h"
#include "core/move_list.h"
#include "tests/ui/ui_suites.h"
#include "tests/ui/ui_test_support.h"
#include "ui/board_geometry.h"
#include "ui/board_painter.h"
#include "ui/main_window.h"

namespace zellmar::ui::testing {

namespace {

// Short names for the colour values compared against the cells.
constexpr int B = blackchess, W = whitechess;

// Turns a palette constant into the QRgb form that QImage::pixel returns, so the two compare
// exactly.
QRgb rgb(const QColor& c) {
    return c.rgb();
}

// The number box of the stone at (x, y) bearing k, in client pixels.
QRect numberBox(const QFont& font, int x, int y, int k) {
    // The box's left edge comes from numberLeft, which depends on k as well as x; width and height
    // come from the board font's metrics.
    const QFontMetrics fm(font);
    return {numberLeft(x, k), kCellPitch * y + kNumberTop, fm.horizontalAdvance(QString::number(k)),
            fm.height()};
}

// The bounds are inclusive, because QRect's right() and bottom() are its last pixels. A QRect(x,
// y, 4, 4) therefore holds 16 pixels.
int countColour(const QImage& img, const QRect& r, QRgb colour) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) == colour) ++n;
    return n;
}

} // namespace

class BoardViewTest : public QObject {
    Q_OBJECT

  private:
    // Created in init and deleted in cleanup; null between tests.
    MainWindow* window_ = nullptr;
    Engine& engine() { return window_->engine(); }
    Game& game() { return window_->engine().game(); }

    QImage board() { return grabImage(window_->clientArea()); }
    // The colour that the unpainted client area shows, used to prove that a pixel holds no ink.
    QRgb background() { return window_->clientArea()->palette().color(QPalette::Window).rgb(); }

  private slots:
    void init() {
        window_ = new MainWindow;
        // Any box a test does not expect fails it; tests that expect boxes replace this hook.
        window_->setMessageBoxFn([](QWidget*, const QString& text, const QString&, bool) {
            QFAIL(qPrintable(QStringLiteral("unexpected box: ") + text));
        });
        freshGame(engine());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    void cleanup() {
        // Deleting the window while a job is still running is avoided by waiting here first.
        QVERIFY(waitForIdleJobs(engine()));
        delete window_;
        window_ = nullptr;
    }

    // The rows probe each edge of the clickable area: x from 10 to 338 and y from 4 to 332, with
    // one pixel beyond either way off the board. Since H8's intersection is at (174,168), with 22
    // pixels between points, point (0,0) sits at (20,14). The pixel (31,25), 11 pixels right of
    // and below it, already belongs to (1,1).
    void clickPointsOfTheEdgeCases_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<bool>("onBoard");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("(10,4) is Af") << QPoint(10, 4) << true << 0 << 0;
        QTest::newRow("(9,4) is off") << QPoint(9, 4) << false << 0 << 0;
        QTest::newRow("(10,3) is off") << QPoint(10, 3) << false << 0 << 0;
        QTest::newRow("(338,332) is O1") << QPoint(338, 332) << true << 14 << 14;
        QTest::newRow("(339,100) is off") << QPoint(339, 100) << false << 0 << 0;
        QTest::newRow("(100,333) is off") << QPoint(100, 333) << false << 0 << 0;
        QTest::newRow("H8's intersection") << QPoint(174, 168) << true << 7 << 7;
        QTest::newRow("(31,25) is the next square") << QPoint(31, 25) << true << 1 << 1;
    }
    void clickPointsOfTheEdgeCases() {
        QFETCH(QPoint, pixel);
        QFETCH(bool, onBoard);
        QFETCH(int, x);
        QFETCH(int, y);
        const auto p = clickPoint(pixel.x(), pixel.y());
        QCOMPARE(p.has_value(), onBoard);
        if (onBoard) QCOMPARE(*p, (BoardPoint{x, y}));
    }

    // Each point owns the 22-pixel square around its intersection.
    void everyPointOwnsTheSquareAroundItsIntersection() {
        for (int x = 0; x < kBoardSize; ++x) {
            for (int y = 0; y < kBoardSize; ++y) {
                const int ix = intersectionX(x), iy = intersectionY(y);
                for (const QPoint d : {QPoint(0, 0), QPoint(-10, -10), QPoint(10, 10)}) {
                    const auto p = clickPoint(ix + d.x(), iy + d.y());
                    QVERIFY(p.has_value());
                    QCOMPARE(*p, (BoardPoint{x, y}));
                }
                if (x < 14) QCOMPARE(clickPoint(ix + 11, iy)->x, x + 1);
                if (y < 14) QCOMPARE(clickPoint(ix, iy + 11)->y, y + 1);
            }
        }
    }

    // Every case starts from a fresh game. An accepted right click on the empty board lays Black
    // as move 1; a refused one leaves the move count at 0.
    void rightClicksOnTheWidgetPlaceAtTheMappedPoint() {
        struct Case {
            QPoint pixel;
            int x, y; // -1: no stone anywhere
        };
        const Case cases[] = {{{9, 4}, -1, -1},
                              {{10, 3}, -1, -1},
                              {{10, 4}, 0, 0},
                              {{338, 332}, 14, 14},
                              {{339, 333}, -1, -1}};
        for (const Case& c : cases) {
            freshGame(engine());
            click(window_->clientArea(), c.pixel, Qt::RightButton);
            if (c.x < 0) {
                QCOMPARE(int(engine().game().position.moveCount), 0);
                continue;
            }
            QCOMPARE(int(engine().game().position.moveCount), 1);
            QCOMPARE(int(engine().game().position.cell(c.x, c.y)), B);
        }
    }

    // Right clicks lay stones without starting a job, and the turn comes back to Black. The left
    // click then plays Black as the player, and the computer answers with move 4, which is White.
    void twoRightClicksThenALeftClickGetTheComputersAnswer() {
        click(window_->clientArea(), {intersectionX(7), intersectionY(7)}, Qt::RightButton);
        click(window_->clientArea(), {intersectionX(8), intersectionY(6)}, Qt::RightButton);
        QCOMPARE(int(engine().game().position.cell(7, 7)), B);
        QCOMPARE(int(engine().game().position.cell(8, 6)), W);
        QCOMPARE(engine().jobsInFlight(), 0);
        QCOMPARE(int(engine().game().position.turn), B);

        // The window's clock, a second every 100 ms, with a time-out of one
        // second: a search that cannot settle the move ends soon.
        engine().setTimeOut(1);
        QTimer clock;
        connect(&clock, &QTimer::timeout, window_, &MainWindow::timerTick);
        clock.start(100);

        click(window_->clientArea(), {intersectionX(6), intersectionY(8)}, Qt::LeftButton);
        QCOMPARE(int(engine().game().position.cell(6, 8)), B);
        QCOMPARE(engine().game().playerColor, B);
        QVERIFY(waitForIdleJobs(engine()));
        QCOMPARE(int(engine().game().position.moveCount), 4);
        // moves is indexed from 1, so moves[4] is the fourth move.
        QCOMPARE(int(engine().game().position.moves[4].color), W);
    }

    // On an occupied point a click changes nothing, even once the game is
    // over; on an empty point then, the end of the game is told.
    void clicksOnOccupiedPointsAndAfterTheGameEnds() {
        QStringList boxes;
        window_->setMessageBoxFn([&](QWidget*, const QString& text, const QString& caption, bool) {
            boxes << caption + "|" + text;
        });
        struct Case {
            bool gameOver;
            QPoint point;
            Qt::MouseButton button;
            const char* box; // null: none
        };
        // In the game-over setup, Black's five is (3..7, 7). Only empty points bring a box once
        // the game is over, and its text differs between the two buttons.
        const Case cases[] = {
            {false, {7, 7}, Qt::LeftButton, nullptr},
            {false, {7, 7}, Qt::RightButton, nullptr},
            {true, {7, 7}, Qt::LeftButton, nullptr},
            {true, {8, 6}, Qt::RightButton, nullptr},
            {true, {0, 0}, Qt::LeftButton, "GAME OVER|游戏已经结束!!"},
            {true, {0, 0}, Qt::RightButton, "GAME OVER|游戏已经结束!"},
        };
        for (const Case& c : cases) {
            boxes.clear();
            if (c.gameOver) // Black's five on row 8, White's stones on row 9
                engine().game().setUp(
                    {{3, 7}, {3, 6}, {4, 7}, {4, 6}, {5, 7}, {5, 6}, {6, 7}, {8, 6}, {7, 7}});
            else
                engine().game().setUp({{7, 7}, {8, 6}});
            // No case may add a move or start a job.
            const int steps = engine().game().position.moveCount;
            click(window_->clientArea(), {intersectionX(c.point.x()), intersectionY(c.point.y())},
                  c.button);
            QCOMPARE(int(engine().game().position.moveCount), steps);
            QCOMPARE(engine().jobsInFlight(), 0);
            QCOMPARE(boxes, c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList{});
        }
    }

    void clicksWhileAJobRunsAreRefused() {
        QStringList boxes;
        window_->setMessageBoxFn([&](QWidget*, const QString& text, const QString& caption, bool) {
            boxes << caption + "|" + text;
        });
        {
            // While this frame is alive, a computer-move job counts as running. Both clicks are
            // refused with a box naming the handler, and no stone is laid.
            const Engine::JobFrame job(engine(), kJobComputerMove);
            click(window_->clientArea(), {intersectionX(7), intersectionY(7)}, Qt::LeftButton);
            click(window_->clientArea(), {intersectionX(7), intersectionY(7)}, Qt::RightButton);
        }
        QCOMPARE(boxes,
                 QStringList({QString::fromUtf8("1|计算线程在运行中，无法完成OnLButtonDown操作"),
                              QString::fromUtf8("1|计算线程在运行中，无法完成OnRButtonDown操作")}));
        QCOMPARE(int(engine().game().position.moveCount), 0);
    }

    void theReadoutNamesThePointUnderTheMouse() {
        struct Case {
            QPoint pixel;
            const char* text;
        };
        // The readout area is wider than the click area on the top and left: (0,0) and (8,2) still
        // read Af, although clickPoint(9,4) is off the board. Past 338 or 332, and at negative
        // pixels, the readout is empty.
        const Case cases[] = {{{0, 0}, "Af "},     {{8, 2}, "Af "},  {{174, 168}, "H8 "},
                              {{338, 332}, "O1 "}, {{339, 333}, ""}, {{339, 100}, ""},
                              {{100, 333}, ""},    {{-30, -30}, ""}};
        for (const Case& c : cases) {
            sendMouse(window_->clientArea(), QEvent::MouseMove, c.pixel);
            QCOMPARE(window_->pointReadout()->text(), QString::fromUtf8(c.text));
        }
    }

    void stonesAreFilledEllipsesOf21PixelsWithAnOutline() {
        engine().game().setUp({{7, 7}, {8, 6}});
        const QImage img = board();
        const QRgb bg = background();
        struct Stone {
            int x, y;
            QRgb fill;
        };
        // cx and cy sit 9 pixels into the stone's box. The checks require the fill 2 pixels
        // inside, the black outline on the box's edge, and background one pixel outside it, on
        // both axes.
        for (const Stone s : {Stone{7, 7, rgb(kBlackStone)}, Stone{8, 6, rgb(kWhiteStone)}}) {
            const int left = kCellPitch * s.x + kStoneLeft, top = kCellPitch * s.y + kStoneTop;
            const int right = left + kStoneSize - 1, bottom = top + kStoneSize - 1;
            const int cx = left + 9, cy = top + 9; // beside the grid lines through the centre
            QCOMPARE(img.pixel(cx, top + 2), s.fill);
            QCOMPARE(img.pixel(cx, bottom - 2), s.fill);
            QCOMPARE(img.pixel(cx, top), qRgb(0, 0, 0));
            QCOMPARE(img.pixel(cx, bottom), qRgb(0, 0, 0));
            QCOMPARE(img.pixel(left, cy), qRgb(0, 0, 0));
            QCOMPARE(img.pixel(right, cy), qRgb(0, 0, 0));
            QCOMPARE(img.pixel(cx, top - 1), bg);
            QCOMPARE(img.pixel(cx, bottom + 1), bg);
            QCOMPARE(img.pixel(left - 1, cy), bg);
            QCOMPARE(img.pixel(right + 1, cy), bg);
        }
    }

    // Each stone of a five wears a red ring where its outline was; every
    // other stone keeps its black outline.
    void theFiveIsMarked_data() {
        // Moves alternate starting with Black. "four only" stops after eight moves, when Black has
        // four in the row. In the overline case, White's stones on row 0 are spread out, so only
        // Black has a line, and all six of its stones are ringed.
        QTest::addColumn<QList<QPoint>>("moves"); // alternating from Black
        QTest::addColumn<QList<QPoint>>("ringed");
        const QList<QPoint> row = {{3, 7}, {3, 6}, {4, 7}, {4, 6}, {5, 7},
                                   {5, 6}, {6, 7}, {6, 6}, {7, 7}};
        QTest::newRow("Black's row")
            << row << QList<QPoint>{{3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}};
        QTest::newRow("four only") << row.mid(0, 8) << QList<QPoint>{};
        QTest::newRow("White's column")
            << QList<QPoint>{{0, 0},  {10, 3}, {0, 2},  {10, 4}, {0, 4},
                             {10, 5}, {0, 6},  {10, 6}, {0, 8},  {10, 7}}
            << QList<QPoint>{{10, 3}, {10, 4}, {10, 5}, {10, 6}, {10, 7}};
        QTest::newRow("Black's anti-diagonal")
            << QList<QPoint>{{2, 12}, {12, 0}, {3, 11}, {12, 2}, {4, 10},
                             {12, 4}, {5, 9},  {12, 6}, {6, 8}}
            << QList<QPoint>{{2, 12}, {3, 11}, {4, 10}, {5, 9}, {6, 8}};
        const QList<QPoint> six = {{1, 14}, {1, 0}, {2, 14}, {3, 0}, {3, 14}, {5, 0},
                                   {4, 14}, {7, 0}, {5, 14}, {9, 0}, {6, 14}};
        QTest::newRow("Black's overline")
            << six << QList<QPoint>{{1, 14}, {2, 14}, {3, 14}, {4, 14}, {5, 14}, {6, 14}};
    }
    void theFiveIsMarked() {
        QFETCH(QList<QPoint>, moves);
        QFETCH(QList<QPoint>, ringed);
        std::vector<Point> list;
        for (const QPoint& m : moves) list.push_back({m.x(), m.y()});
        engine().game().setUp(list);
        const QImage img = board();
        const QRgb red = rgb(kWinningRing);
        for (const QPoint& m : moves) {
            const int left = kCellPitch * m.x() + kStoneLeft, top = kCellPitch * m.y() + kStoneTop;
            const QRgb edge = ringed.contains(m) ? red : qRgb(0, 0, 0);
            // The left, top and right edge pixels of each stone's box must be red for a ringed
            // stone and black for any other.
            QCOMPARE(img.pixel(left, top + 9), edge);
            QCOMPARE(img.pixel(left + 9, top), edge);
            QCOMPARE(img.pixel(left + kStoneSize - 1, top + 9), edge);
        }
    }

    void gridAndStarPoints() {
        const QImage img = board();
        const QRgb bg = background();
        const QRgb ink = qRgb(0, 0, 0);
        // The lines run from the first to the last intersection, end pixel left out.
        QCOMPARE(img.pixel(kGridLeft, kGridTop + 5), ink);
        QCOMPARE(img.pixel(kGridLeft + 5, kGridTop), ink);
        QCOMPARE(img.pixel(kGridRight - 1, kGridBottom), ink);
        QCOMPARE(img.pixel(kGridLeft - 1, kGridTop + 5), bg);
        QCOMPARE(img.pixel(kGridLeft + 5, kGridTop - 1), bg);
        QCOMPARE(img.pixel(kGridRight + 1, kGridBottom), bg);
        QCOMPARE(img.pixel(kGridRight, kGridBottom + 1), bg);
        for (const QPoint s :
             {QPoint(3, 3), QPoint(11, 3), QPoint(3, 11), QPoint(11, 11), QPoint(7, 7)}) {
            const int ix = intersectionX(s.x()), iy = intersectionY(s.y());
            // Each star point is a 4 by 4 block from ix-2 to ix+1 and from iy-2 to iy+1. The
            // pixels at ix-3, ix+2, iy-3 and iy+2 are background.
            QCOMPARE(countColour(img, QRect(ix - 2, iy - 2, 4, 4), ink), 16);
            QCOMPARE(img.pixel(ix - 3, iy - 2), bg);
            QCOMPARE(img.pixel(ix + 2, iy - 2), bg);
            QCOMPARE(img.pixel(ix - 2, iy - 3), bg);
            QCOMPARE(img.pixel(ix - 2, iy + 2), bg);
        }
        // Labels: ink where column A's and row f's labels stand, none beside them.
        QVERIFY(countColour(img, QRect(kColumnLabelX, kColumnLabelY, 10, 12), ink) > 0);
        QVERIFY(countColour(img, QRect(kRowLabelX, kRowLabelY, 10, 12), ink) > 0);
        // Eleven pixels to the right of column A's label, no ink is allowed.
        QCOMPARE(countColour(img, QRect(kColumnLabelX + 11, kColumnLabelY, 10, 12), ink), 0);
    }

    void onlyTheLastMoveCarriesTheOliveMarkAndItFollowsATakeBack() {
        // Black, White, Black: the third move is the last and carries the olive patch.
        engine().game().setUp({{7, 7}, {8, 6}, {6, 8}});
        const QFont font = boardFont();
        const QRgb olive = rgb(kLastMoveBackground);
        struct Mark {
            int x, y, k;
        };
        const Mark marks[] = {{7, 7, 1}, {8, 6, 2}, {6, 8, 3}};
        auto olivePixels = [&](const QImage& img, const Mark& m) {
            return countColour(img, numberBox(font, m.x, m.y, m.k), olive);
        };
        QImage img = board();
        QVERIFY(olivePixels(img, marks[2]) > 20);
        QCOMPARE(olivePixels(img, marks[0]), 0);
        QCOMPARE(olivePixels(img, marks[1]), 0);
        // The last number is white on Black's stone; the others light grey and dark grey.
        QVERIFY(countColour(img, numberBox(font, 6, 8, 3), rgb(kLastNumberOnBlack)) > 0);
        QVERIFY(countColour(img, numberBox(font, 7, 7, 1), rgb(kNumberOnBlack)) > 0);
        QVERIFY(countColour(img, numberBox(font, 8, 6, 2), rgb(kNumberOnWhite)) > 0);

        // After the take-back, the patch and the last-number colour move to move 2, White's stone.
        engine().game().back();
        img = board();
        QCOMPARE(olivePixels(img, marks[2]), 0);
        QVERIFY(olivePixels(img, marks[1]) > 20);
        QVERIFY(countColour(img, numberBox(font, 8, 6, 2), rgb(kLastNumberOnWhite)) > 0);
    }

    // "1", "11" and "101" all begin with the glyph 1: it stands 3 and 6 pixels
    // further left as the number grows.
    void numbersShiftLeftAsTheyGrow() {
        std::vector<Point> moves;
        // The moves fill column x = 0 from y = 0 to 14, then x = 1, and so on. Moves 1, 11 and 101
        // land on (0,0), (0,10) and (6,10), and all three are Black's, so their light digits pass
        // the blue test.
        for (int x = 0; x < kBoardSize && moves.size() < 102; ++x)
            for (int y = 0; y < kBoardSize && moves.size() < 102; ++y) moves.push_back({x, y});
        engine().game().setUp(moves);
        const QImage img = board();
        auto firstTextColumn = [&](int k) {
            const Point p = moves[k - 1];
            // Rows of the digits, well inside the stone.
            for (int dx = 11; dx < 31; ++dx)
                for (int dy = 11; dy < 19; ++dy)
                    if (qBlue(img.pixel(kCellPitch * p.x + dx, kCellPitch * p.y + dy)) > 128)
                        return dx;
            return -1;
        };
        const int one = firstTextColumn(1), eleven = firstTextColumn(11),
                  hundredOne = firstTextColumn(101);
        QVERIFY(one > 0);
        QCOMPARE(one - eleven, 3);
        QCOMPARE(one - hundredOne, 6);
    }

    void moveNumbersComeFromTheFirstMatchingEntry() {
        engine().game().setUp({{7, 7}, {8, 6}});
        ViewSnapshot v = engine().view();
        QCOMPARE(moveNumberAt(v, 7, 7), 1);
        QCOMPARE(moveNumberAt(v, 8, 6), 2);
        // An unknown point gets moveCount + 1, here 3.
        QCOMPARE(moveNumberAt(v, 0, 0), 3); // a stone the list does not know
        // steps is indexed from 1. This makes entry 2 repeat (7,7), and the lower number, 1, still
        // wins.
        v.steps[2] = v.steps[1];
        QCOMPARE(moveNumberAt(v, 7, 7), 1);
    }

    // Stones the search tries on the live board stay off the screen.
    void onlyTheViewSnapshotIsPainted() {
        const QRgb bg = background();
        // The same spot that the stone test checks: inside the fill, 2 pixels below the top of the
        // box.
        const int cx = kCellPitch * 2 + kStoneLeft + 9, cy = kCellPitch * 2 + kStoneTop + 2;
        engine().game().position.cell(2, 2) = B;
        window_->clientArea()->repaint();
        QCOMPARE(board().pixel(cx, cy), bg);
        // Only once the move list names the stone and publish() copies it into the view does the
        // stone appear on screen.
        engine().game().position.moveCount = 1;
        engine().game().position.moves[1] = {2, 2, B};
        engine().game().publish();
        QCOMPARE(board().pixel(cx, cy), rgb(kBlackStone));
    }
};

int runBoardViewTests(int argc, char** argv) {
    BoardViewTest t;
    return QTest::qExec(&t, argc, argv);
}

} // namespace zellmar::ui::testing

#include "test_board_view.moc"
