// The error dialog: Yes by Enter or click, No by click, Escape or the close box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/ErrorDialog.h"

namespace {

// Runs the dialog as its user meets it: modal, answered by an action once it is up.
int RunAnswered(ErrorDialog& dialog, const std::function<void(ErrorDialog&)>& answer) {
    // Queued before exec, which blocks until the dialog is answered; the zero timer then fires
    // inside the dialog's own event loop. Capturing by reference is sound because this function
    // does not return before exec does.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        answer(dialog);
    });
    return dialog.exec();
}

TEST(ErrorDialog, AnswersAsTheUserChooses) {
    // Enter and Escape are sent to the dialog itself rather than to a button, so they test its
    // default button and its reject handling.
    const struct {
        const char* what;
        std::function<void(ErrorDialog&)> act;
        int result;
    } cases[] = {
        {"Enter", [](ErrorDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, QDialog::Accepted},
        {"Yes", [](ErrorDialog& d) { QTest::mouseClick(d.YesButton(), Qt::LeftButton); }, QDialog::Accepted},
        {"Alt+Y", [](ErrorDialog& d) { QTest::keyClick(&d, Qt::Key_Y, Qt::AltModifier); }, QDialog::Accepted},
        {"No", [](ErrorDialog& d) { QTest::mouseClick(d.NoButton(), Qt::LeftButton); }, QDialog::Rejected},
        {"Escape", [](ErrorDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected},
        {"close box", [](ErrorDialog& d) { d.close(); }, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        // A fresh dialog for each row, so no result or focus carries over from the previous
        // answer.
        ErrorDialog dialog(nullptr,
                           QStringLiteral("No more key logs can be added.\nDelete all current key logs?"));
        EXPECT_EQ(RunAnswered(dialog, c.act), c.result) << c.what;
    }
}

TEST(ErrorDialog, ShowsTheMessageOnTwoLines) {
    ErrorDialog dialog(nullptr, QStringLiteral("first line\nsecond line"));
    EXPECT_EQ(dialog.windowTitle(), "Error");
    EXPECT_EQ(dialog.MessageLabel()->text(), "first line\nsecond line");
    const QFontMetrics m(dialog.MessageLabel()->font());
    // Measured with the label's own font and without showing the dialog, so the height must
    // already be set on construction; a font 15 pixels high needs at least 30.
    EXPECT_GE(dialog.MessageLabel()->height(), 2 * m.height()) << "room for both lines";
    // The ampersand makes Y the mnemonic, which the Alt+Y case above relies on.
    EXPECT_EQ(dialog.YesButton()->text(), "&Yes");
    EXPECT_EQ(dialog.NoButton()->text(), "&No");
    EXPECT_TRUE(dialog.YesButton()->isDefault());
}

}  // namespace
