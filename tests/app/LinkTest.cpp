// The hyperlink control and the rule for web addresses from outside the program, driven by real
// mouse events; the desktop's browser is replaced by a URL handler that records what it is given.
#include <gtest/gtest.h>

#include <QTest>
#include <QUrl>

#include "UrlRecorder.h"
#include "app/CUrlLinkedStaticText.h"
#include "app/WebAddress.h"

namespace {

TEST(WebAddress, OnlyHttpAndHttpsWithAHostAreOpened) {
    struct Case {
        const char* text;
        bool opens;
    } cases[] = {
        {"https://example.com/path?q=1", true},
        {"http://example.com", true},
        {"  https://example.com  ", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"example.com", false},
        {"https://", false},
        {"http:///path-without-host", false},
        {"ftp://example.com/", false},
        {"", false},
    };
    UrlRecorder recorder;
    for (const Case& c : cases) {
        // Cleared for each case, so the size below counts this address alone.
        recorder.opened.clear();
        EXPECT_EQ(OpenWebAddress(QString::fromUtf8(c.text)), c.opens) << c.text;
        EXPECT_EQ(recorder.opened.size(), c.opens ? 1 : 0) << c.text;
    }
    // The 20 characters of the prefix plus 3000 make 3020, which is beyond kMaxWebAddressLength.
    EXPECT_FALSE(OpenWebAddress(QStringLiteral("https://example.com/") + QString(3000, QLatin1Char('a'))))
        << "an over-long text is no address";
    // Pads the 20-character prefix to exactly kMaxWebAddressLength, so the next two checks sit on
    // either side of the limit: this length opens, one more character does not.
    const QString longest = QStringLiteral("https://example.com/").leftJustified(kMaxWebAddressLength, 'a');
    EXPECT_TRUE(OpenWebAddress(longest)) << "the longest address";
    // Blanks at the ends are accepted in the table above, so trimming before the length check
    // would let this text through.
    EXPECT_FALSE(OpenWebAddress(longest + QLatin1Char(' '))) << "the limit counts blanks at the ends too";
}

struct LinkFixture : ::testing::Test {
    QWidget parent;
    // Owned by parent, which deletes it; the fixture must not.
    CUrlLinkedStaticText* link = new CUrlLinkedStaticText(&parent);
    UrlRecorder recorder;

    void SetUp() override {
        link->SetUrl(QStringLiteral("https://example.com/"));
        link->SetText(QStringLiteral("example.com"));
        link->setGeometry(10, 10, 400, 40);  // wider than its text
        parent.resize(420, 60);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    QPoint InText() const { return {3, 3}; }
    // Still inside the 400 pixel wide control, so the control gets the event and has to decide by
    // the extent of its text. Both points are in the link's own coordinates.
    QPoint RightOfText() const { return {390, 3}; }
};

TEST_F(LinkFixture, ClickInsideTheTextOpensTheAddressAndBesideItNothing) {
    QTest::mouseClick(link, Qt::LeftButton, {}, RightOfText());
    EXPECT_TRUE(recorder.opened.isEmpty()) << "a click right of the text opens nothing";
    QTest::mouseClick(link, Qt::LeftButton, {}, InText());
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0], QUrl(QStringLiteral("https://example.com/")));
    QTest::mouseClick(link, Qt::RightButton, {}, InText());
    EXPECT_EQ(recorder.opened.size(), 1) << "only the left button opens";
}

TEST_F(LinkFixture, HandCursorFromTheSecondMoveInsideTheTextOnly) {
    QTest::mouseMove(link, InText());
    EXPECT_TRUE(link->Tracking());
    EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor) << "the first move only starts tracking";
    // One pixel further is still in the text, and tracking is on by now, so this move sets the
    // hand.
    QTest::mouseMove(link, InText() + QPoint(1, 0));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    // Leaves the text but not the control: tracking stays on, which is why the next move into the
    // text shows the hand at once.
    QTest::mouseMove(link, RightOfText());
    EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(link, InText());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);

    // sendEvent delivers directly, so the checks can follow without running the event loop.
    // Leaving ends tracking and restores the arrow.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->Tracking());
    EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(link, InText());
    EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor) << "tracking starts anew on the next entry";
}

TEST(Link, AControlWithoutAParentNeverOpens) {
    UrlRecorder recorder;
    CUrlLinkedStaticText lone;
    lone.SetUrl(QStringLiteral("https://example.com/"));
    lone.SetText(QStringLiteral("example.com"));
    lone.resize(200, 30);
    lone.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lone));
    // Address, text and size are all set as for a working link, so the parent is what is lacking.
    // Without it the extent of the text stays unknown, and the click has nothing to hit.
    QTest::mouseClick(&lone, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(lone.ExtentKnown());
    EXPECT_TRUE(recorder.opened.isEmpty());
}

}  // namespace
