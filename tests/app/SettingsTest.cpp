// The settings record over the INI profile: defaults, range rules, which ids write what, and
// the model-named section surviving its '/' characters.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include "TempProfile.h"
#include "app/EmulatorSettings.h"
#include "app/Profile.h"

namespace {

// Runs EmulatorSettings against an INI file in a temporary configuration folder, new for each test
// because gtest builds a new fixture every time. A test changes a record or writes raw values
// through profile, then checks the outcome with a second record built with true, which loads the
// file, or by listing the stored keys. Records built with false serve for single reads and writes
// by id. The file is the only state that records share, so the order of loads and saves decides
// what a test sees.
class SettingsTest : public ::testing::Test {
  protected:
    TempProfile tempProfile;

    static QSettings File() { return QSettings(profile::FilePath(), QSettings::IniFormat); }
    // Sorted, so the lists compared with it must be in alphabetical order and hold every key of
    // the section; one stray write fails the test.
    static QStringList StoredKeys() {
        QSettings s(profile::FilePath(), QSettings::IniFormat);
        s.beginGroup(profile::SectionName());
        QStringList keys = s.childKeys();
        keys.sort();
        return keys;
    }
};

TEST_F(SettingsTest, FreshProfileHoldsTheDefaults) {
    const EmulatorSettings s(true);
    EXPECT_EQ(s.mainRect, WinRect{});
    EXPECT_EQ(s.popupRect, WinRect{});
    EXPECT_EQ(s.qrRect, WinRect{});
    EXPECT_EQ(s.keylogRect, WinRect{});
    EXPECT_EQ(s.popupDisp, 0);
    EXPECT_EQ(s.frame, 0);
    EXPECT_EQ(s.captDot, 0);
    EXPECT_EQ(s.osUpdate, 1);
    EXPECT_EQ(s.captZoom, 1);
    EXPECT_EQ(s.qrZoom, 1);
    EXPECT_EQ(s.keylogFont, 24);
    EXPECT_EQ(s.sizeMaxZoom, 0);
    EXPECT_TRUE(s.romVersion.isEmpty());
    EXPECT_TRUE(StoredKeys().isEmpty()) << "loading must not write";
}

TEST_F(SettingsTest, KeylogFontOutsideItsRangeReadsAsDefault) {
    const struct {
        int stored;
        // The accepted range is 6 to 72 with both ends included: 5 and 73 read as 24, not as the
        // nearest bound.
        int read;
    } cases[] = {{5, 24}, {6, 6}, {72, 72}, {73, 24}, {-3, 24}, {0, 24}};
    for (const auto& c : cases) {
        profile::WriteInt("KEYLOGFONT", c.stored);
        // The single load by id and the full load must apply the same range rule.
        EXPECT_EQ(EmulatorSettings(false).LoadInt(EmulatorSettings::kKeylogFont), c.read) << c.stored;
        EXPECT_EQ(EmulatorSettings(true).keylogFont, c.read) << c.stored;
    }
}

TEST_F(SettingsTest, OtherIntegersAreReturnedAsStored) {
    profile::WriteInt("CAPTZOOM", 7);
    profile::WriteInt("QR_ZOOM", 0);
    profile::WriteInt("OSUPDATE", -1);
    const EmulatorSettings s(true);
    EXPECT_EQ(s.captZoom, 7);
    EXPECT_EQ(s.qrZoom, 0);
    EXPECT_EQ(s.osUpdate, -1);
    EXPECT_EQ(s.LoadInt(EmulatorSettings::kCaptZoom), 7);
}

TEST_F(SettingsTest, IdsWithoutASettingReadAndWriteNothing) {
    EmulatorSettings s(false);
    s.captDot = 5;
    // captDot differs from its default here, so a key would appear if one of these ids stored it.
    for (int id : {1, 4, 14, 15, 16, 99, -1}) s.Save(id);
    EXPECT_TRUE(StoredKeys().isEmpty());
    EXPECT_EQ(s.LoadInt(EmulatorSettings::kRomVersion), 0);
    WinRect out{1, 2, 3, 4}, field{5, 6, 7, 8};
    // An id that is no rectangle still overwrites both outputs, so the caller's old values do not
    // survive.
    s.LoadRect(EmulatorSettings::kCaptZoom, out, field);
    EXPECT_EQ(out, WinRect{});
    EXPECT_EQ(field, WinRect{});
    EXPECT_EQ(s.GetInt(EmulatorSettings::kPopupDisp), 0) << "id 2 has no GetInt row";
    EXPECT_EQ(s.GetRect(EmulatorSettings::kMainRect), WinRect{}) << "id 0 has no GetRect row";
}

TEST_F(SettingsTest, RectanglesRoundTripUnnormalised) {
    EmulatorSettings s(false);
    // Left 300 lies beyond right -10; sorting or clamping the edges on the way would change the
    // values read back.
    const WinRect inverted{300, -40, -10, 20};
    s.SetRect(EmulatorSettings::kMainRect, inverted);
    s.SetRect(EmulatorSettings::kKeylogRect, {1, 2, 3, 4});
    const EmulatorSettings back(true);
    EXPECT_EQ(back.mainRect, inverted);
    EXPECT_EQ(back.keylogRect, (WinRect{1, 2, 3, 4}));
    EXPECT_EQ(StoredKeys(), (QStringList{"KEYLOGPOS_X1", "KEYLOGPOS_X2", "KEYLOGPOS_Y1", "KEYLOGPOS_Y2",
                                         "M_DISPPOS_X1", "M_DISPPOS_X2", "M_DISPPOS_Y1", "M_DISPPOS_Y2"}));
}

TEST_F(SettingsTest, SaveAllWithSkipWindowsWritesTheFixedGroupOnly) {
    EmulatorSettings s(false);
    s.mainRect = {1, 1, 9, 9};
    // The main rectangle was changed, yet no M_DISPPOS key may appear; skipping leaves out the
    // font as well.
    s.SaveAll(true);
    EXPECT_EQ(StoredKeys(), (QStringList{"CAPTZOOM", "FRAME", "OSUPDATE", "POPUPDISP", "QR_ZOOM", "R_VER",
                                         "SIZE_MAXZOOM"}));
    s.SaveAll(false);
    EXPECT_TRUE(StoredKeys().contains("M_DISPPOS_X2"));
    EXPECT_TRUE(StoredKeys().contains("KEYLOGFONT"));
    EXPECT_FALSE(StoredKeys().contains("CAPTDOT"));
}

TEST_F(SettingsTest, RecordsDoNotShareState) {
    // Must load before the other record writes: it then holds qrZoom 1 while the file gets 3.
    EmulatorSettings main(true);
    EmulatorSettings other(false);
    other.SetInt(3, EmulatorSettings::kQrZoom);
    other.SetRomVersion(QStringLiteral("AB CD ef01"));
    EXPECT_EQ(main.qrZoom, 1);
    // QR_ZOOM and R_VER belong to the fixed group, so this replaces the stored 3 with 1 and the
    // version with an empty one.
    main.SaveAll(true);
    const EmulatorSettings after(true);
    EXPECT_EQ(after.qrZoom, 1) << "the main record writes back the value it loaded";
    EXPECT_TRUE(after.romVersion.isEmpty());
}

TEST_F(SettingsTest, SetIntStoresOnlyItsOwnIds) {
    EmulatorSettings s(false);
    s.SetInt(9, EmulatorSettings::kPosTop);  // no SetInt row: the field stays, the old value is saved
    EXPECT_EQ(s.posTop, 0);
    s.SetInt(1, EmulatorSettings::kFrame);
    EXPECT_EQ(EmulatorSettings(true).frame, 1);
    EXPECT_EQ(EmulatorSettings(true).posTop, 0);
}

TEST_F(SettingsTest, ModelSectionKeepsItsSlashes) {
    EmulatorSettings s(false);
    s.SetInt(2, EmulatorSettings::kCaptZoom);
    QSettings file(profile::FilePath(), QSettings::IniFormat);
    // QSettings takes '/' as a group separator; an unescaped name would show up here as its first
    // part only.
    EXPECT_EQ(file.childGroups(), QStringList{profile::SectionName()});
    EXPECT_FALSE(profile::SectionName().contains('/'));
    EXPECT_EQ(profile::EscapeSection("a/b%c"), "a%2Fb%25c");
    // The percent sign is escaped too: "a%2Fb" becomes "a%252Fb", while "a/b" becomes "a%2Fb".
    // Without that both would name the same section.
    EXPECT_NE(profile::EscapeSection("a/b"), profile::EscapeSection("a%2Fb"))
        << "escaping must be one-to-one";
    EXPECT_TRUE(profile::FilePath().contains("VORNE/ZORAQ/TAVROLIN/"));
    // Proves that the temporary folder is in use and the tests do not write to the user's own
    // profile.
    EXPECT_TRUE(profile::FilePath().startsWith(tempProfile.Path()));
}

TEST_F(SettingsTest, UnreadableValuesFallBackToDefaults) {
    {
        // The block destroys this object before the record loads, and QSettings writes pending
        // changes when destroyed.
        QSettings file(profile::FilePath(), QSettings::IniFormat);
        file.setValue(profile::SectionName() + "/OSUPDATE", "yes");
        // Too large for a 32-bit int, whose maximum is 2147483647, so it counts as unreadable like
        // the word and the empty text.
        file.setValue(profile::SectionName() + "/CAPTZOOM", "99999999999");
        file.setValue(profile::SectionName() + "/M_DISPPOS_X2", "");
    }
    const EmulatorSettings s(true);
    EXPECT_EQ(s.osUpdate, 1);
    EXPECT_EQ(s.captZoom, 1);
    EXPECT_EQ(s.mainRect.right, 0);
}

TEST_F(SettingsTest, LastErrorIsWrittenWithoutARecord) {
    SaveLastError(0x13005);
    // The fallback 0 differs from the stored number, so a missing write cannot pass.
    EXPECT_EQ(profile::GetInt("LAST_ER", 0), 0x13005);
}

}  // namespace
